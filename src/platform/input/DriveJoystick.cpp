/*
 * Feeds the on-screen stick into the shared drive sums while the joystick mode is in force.
 */
#include "platform/input/DriveJoystick.h"

#include <algorithm>

#include "platform/input/DriveInput.h"
#include "platform/input/SteeringMode.h"

namespace platform {

void DriveJoystick::addTo(DriveInput& drive) const {
  if (SteeringMode::current() != SteeringMode::kJoystick) return;
  // Only the finger's part: value() would also bring in keys and pad, which DriveInput counts
  // itself.
  const glm::vec2 v = touchValue();
  drive.steer += v.x;
  drive.throttle += std::max(v.y, 0.0f);
  drive.brake += std::max(-v.y, 0.0f);
}

void DriveJoystick::onEnable() {
  Joystick::onEnable();
  listen(true);
}

void DriveJoystick::onDisable() {
  Joystick::onDisable();
  listen(false);
}

}  // namespace platform
