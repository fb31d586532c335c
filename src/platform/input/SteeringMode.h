#pragma once

namespace platform {

// How the bus is steered on a touch screen, for the whole run (not stored):
// the settings panel chooses it, the on-screen drive controls obey it, and
// the vehicle controller's steering mode reads and writes this one value.
class SteeringMode {
 public:
  static constexpr int kButtons = 0;   // pedals and left/right arrows
  static constexpr int kTilt = 1;      // tilting the device
  static constexpr int kWheel = 2;     // on-screen steering wheel
  static constexpr int kJoystick = 3;  // on-screen joystick

  static int current();
  // Any number outside 0..3 changes nothing (and returns false).
  static bool set(int mode);
};

}  // namespace platform
