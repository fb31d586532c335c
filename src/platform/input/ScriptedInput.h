#pragma once
#include <glm/glm.hpp>
#include <optional>

#include "platform/input/DriveInput.h"

namespace platform {

// Input fed by scenario scripts ("stick X Y", "drive T S [B]") and the
// autopilot, through the same readers the player's devices go through:
//  - the stick wins over touch, keys and gamepad in Joystick::value()
//    whenever it is not (0, 0); setStick(0, 0) lets go of it.
//  - the drive, once set, replaces everything else in DriveInput::current()
//    (setDrive(0, 0, 0) holds the bus still) until clear().
// Values are clamped: the stick to length 1, the drive to its ranges.
class ScriptedInput {
 public:
  static void setStick(float x, float y);
  static void setDrive(float throttle, float steer, float brake);
  // Lets go of both.
  static void clear();

  static glm::vec2 stick();
  static std::optional<DriveInput> drive();
};

}  // namespace platform
