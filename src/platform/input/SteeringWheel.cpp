/*
 * Turns a finger's movement around the wheel's centre into a steering share. Each update adds the
 * change of bearing to a clamped angle, or winds the angle back when no pointer is held; addTo
 * then reports that angle as a fraction of full lock.
 */
#include "platform/input/SteeringWheel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/input/DriveInput.h"
#include "platform/input/SteeringMode.h"

namespace platform {
namespace {
// Too near the centre the bearing jumps about with every pixel.
constexpr float kDeadRadius = 4.0f;
}  // namespace

void SteeringWheel::addTo(DriveInput& drive) const {
  if (SteeringMode::current() != SteeringMode::kWheel || maxAngle <= 0.0f) return;
  drive.steer += angle_ / maxAngle;
}

void SteeringWheel::onEnable() {
  Image::onEnable();
  listen(true);
}

void SteeringWheel::onDisable() {
  Image::onDisable();
  capture_.release();
  grabbed_ = false;
  angle_ = 0.0f;
  rotation = 0.0f;
  listen(false);
}

void SteeringWheel::update() {
  Image::update();
  if (capture_.update(*this)) {
    const glm::vec4 rect = canvasRect();
    const glm::vec2 arm = capture_.point() - (glm::vec2(rect.x, rect.y) + 0.5f * glm::vec2(rect.z, rect.w));
    if (glm::length(arm) > kDeadRadius) {
      // The canvas counts y downwards, so this bearing grows clockwise.
      const float bearing = glm::degrees(std::atan2(arm.y, arm.x));
      // The first bearing after a grab only sets the reference, so the wheel does not jump to the
      // finger.
      if (grabbed_) {
        const float limit = std::max(maxAngle, 0.0f);
        // remainder takes the short way across the ±180 seam: from 179 to -179 the raw difference
        // is -358, which becomes 2.
        angle_ = std::clamp(angle_ + std::remainder(bearing - bearing_, 360.0f), -limit, limit);
      }
      grabbed_ = true;
      bearing_ = bearing;
    }
  } else {
    grabbed_ = false;
    const float step = returnSpeed * Time::unscaledDeltaTime();
    angle_ = angle_ > 0.0f ? std::max(angle_ - step, 0.0f) : std::min(angle_ + step, 0.0f);
  }
  rotation = angle_;
}

}  // namespace platform
