#include "platform/input/DriveButton.h"

#include "platform/input/DriveInput.h"
#include "platform/input/SteeringMode.h"

namespace platform {

DriveButton::DriveButton() {
  onPress.push_back([this] { held_ = true; });
  onRelease.push_back([this] { held_ = false; });
}

void DriveButton::addTo(DriveInput& drive) const {
  if (!held_) return;
  const bool arrows = SteeringMode::current() == SteeringMode::kButtons;
  switch (role) {
    case Role::Accelerate: drive.throttle += 1.0f; break;
    case Role::Brake: drive.brake += 1.0f; break;
    case Role::Left:
      if (arrows) drive.steer -= 1.0f;
      break;
    case Role::Right:
      if (arrows) drive.steer += 1.0f;
      break;
  }
}

void DriveButton::onEnable() {
  Button::onEnable();
  listen(true);
}

void DriveButton::onDisable() {
  Button::onDisable();
  // A finger still on a pedal when the panel hides must not hold the throttle down later.
  held_ = false;
  listen(false);
}

}  // namespace platform
