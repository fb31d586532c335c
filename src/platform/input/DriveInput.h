#pragma once

namespace platform {

// What the driver asks of the bus this moment, from every source at once.
// Braking at a standstill is how the driver asks for reverse; the vehicle
// decides that, so there is no reverse here.
struct DriveInput {
  float throttle = 0;  // 0..1
  float steer = 0;     // -1 full left .. 1 full right
  float brake = 0;     // 0..1
  bool handbrake = false;

  // Scripted input (ScriptedInput::setDrive) when set, replacing the rest.
  // Otherwise the sum, clamped, of: the keys and buttons bound to
  // "throttle", "brake", "steer-left", "steer-right" and "handbrake" (by
  // default W/Up, S/Down, A/Left, D/Right, Space and pad A), the pad's left
  // stick X (steer) and triggers (right throttle, left brake), a wheel's
  // axes through the options' mapping (WheelInput), and the
  // on-screen drive controls of the steering mode in force. With the pedal
  // mode "toggle" the throttle and brake keys count while latched
  // (PedalLatch), not while held.
  static DriveInput current();
  // The same sum, not through the replay tape: for what only watches the
  // player (the controls told in play), so a replay reads what the run read.
  static DriveInput untaped();
};

}  // namespace platform
