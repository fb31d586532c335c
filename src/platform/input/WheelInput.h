#pragma once
#include "platform/prefs/PlayerOptions.h"

struct _SDL_Joystick;

namespace platform {

// A steering wheel or pedal set that SDL sees as a joystick, not a game
// controller: the window attaches the first one found. Its axes are read
// as SDL last updated them and drive the bus through the options' `wheel`
// mapping (DriveInput); without a mapping they drive nothing.
class WheelInput {
 public:
  static void attach(_SDL_Joystick* joystick);
  static void detach(_SDL_Joystick* joystick);
  static _SDL_Joystick* joystick();
  static int axisCount();        // 0 without a wheel
  static float axis(int index);  // -1..1 as the device gives it; 0 for none

  // A steering axis's reading, -1 (full left) .. 1, and a pedal's, 0 (at
  // rest, -1 on the axis before turning round) .. 1, through one control's
  // settings.
  static float steerFrom(float raw, const PlayerOptions::WheelAxis& settings);
  static float pedalFrom(float raw, const PlayerOptions::WheelAxis& settings);
  // What the attached wheel asks through the mapping in force.
  struct Reading {
    float steer = 0.0f, throttle = 0.0f, brake = 0.0f;
  };
  static Reading read();
};

}  // namespace platform
