#include "platform/input/TiltSteering.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Input.h"
#include "platform/input/DriveInput.h"
#include "platform/input/SteeringMode.h"

namespace platform {

void TiltSteering::addTo(DriveInput& drive) const {
  if (SteeringMode::current() != SteeringMode::kTilt) return;
  const float full = std::sin(glm::radians(std::clamp(fullTilt, 1.0f, 90.0f)));
  // Gravity's x: 0 lying flat or upright, ±1 on its side.
  drive.steer += std::clamp(Input::acceleration().x / full, -1.0f, 1.0f);
}

}  // namespace platform
