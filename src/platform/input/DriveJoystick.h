#pragma once
#include "platform/input/DriveControl.h"
#include "platform/input/Joystick.h"

namespace platform {

// The joystick steering mode: the finger's x steers, pushing up is
// throttle and pulling down is brake.
class DriveJoystick : public Joystick, public DriveControl {
 public:
  void addTo(DriveInput& drive) const override;
  void onEnable() override;
  void onDisable() override;
};

}  // namespace platform
