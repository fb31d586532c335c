#pragma once

namespace platform {

// What the driver asks of the bus this moment, from every source at once.
// Braking at a standstill is how the driver asks for reverse; the vehicle
// decides that, so there is no reverse here.
struct DriveInput {
  float throttle = 0;      // 0..1
  float steer = 0;         // -1 full left .. 1 full right
  float brake = 0;         // 0..1
  bool handbrake = false;

  // Scripted input (ScriptedInput::setDrive) when set, replacing the rest.
  // Otherwise the sum, clamped, of: keyboard (W/Up throttle, S/Down brake,
  // A/D/Left/Right steer, Space handbrake), gamepad (left stick X steer,
  // right trigger throttle, left trigger brake, A handbrake) and the
  // on-screen drive controls of the steering mode in force.
  static DriveInput current();
};

}  // namespace platform
