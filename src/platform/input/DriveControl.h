#pragma once

namespace platform {

struct DriveInput;

// An on-screen drive control (pedal, arrow, tilt, wheel, joystick). While
// listening it adds its share to DriveInput::current(); each control adds
// nothing unless its steering mode is in force, and stops listening when
// its object is switched off, so a hidden panel never drives the bus.
class DriveControl {
 public:
  virtual ~DriveControl();
  virtual void addTo(DriveInput& drive) const = 0;
  // Adds the share of every listening control.
  static void addAll(DriveInput& drive);

 protected:
  DriveControl() = default;
  DriveControl(const DriveControl&) = delete;
  DriveControl& operator=(const DriveControl&) = delete;
  // Called from the control's onEnable (true) and onDisable (false).
  void listen(bool on);
};

}  // namespace platform
