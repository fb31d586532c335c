#pragma once
#include "platform/input/DriveControl.h"
#include "platform/ui/Button.h"

namespace platform {

// A hold button of the drive controls. The pedals work in every steering
// mode (tilt, wheel and joystick steer only); the arrows are the buttons
// mode's steering.
class DriveButton : public Button, public DriveControl {
 public:
  enum class Role { Accelerate, Brake, Left, Right };
  Role role = Role::Accelerate;

  DriveButton();
  bool held() const { return held_; }

  void addTo(DriveInput& drive) const override;
  void onEnable() override;
  void onDisable() override;

 private:
  bool held_ = false;
};

}  // namespace platform
