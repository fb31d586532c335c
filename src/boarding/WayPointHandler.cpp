#include "boarding/WayPointHandler.h"

#include <algorithm>

#include "boarding/StoppingPointHandler.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace {
// A waypoint counts as reached within this distance; the actor never has to hit it.
constexpr float kReachDistance = 5.0f;
}  // namespace

// A level without a chain (or a pointer past its end) leaves the actor parked.
bool WayPointHandler::hasChain() const {
  return WayPoints && pointer >= 0 && pointer < static_cast<int>(WayPoints->children().size());
}

void WayPointHandler::onFirstFrame() {
  if (!hasChain()) return;
  const platform::Transform* start = WayPoints->children()[static_cast<std::size_t>(pointer)];
  transform().setPosition(start->position());
  transform().setRotation(start->rotation());
}

void WayPointHandler::update() { StopFollowPlayer(); }

void WayPointHandler::StopFollowPlayer() {
  // While the bus stands in the registered stopping point every actor waits.
  if (const StoppingPointHandler* stop = StoppingPointHandler::instance(); stop && stop->entered) return;
  if (!hasChain()) return;

  const auto& points = WayPoints->children();
  platform::Transform& self = transform();
  WPdistance = glm::distance(points[static_cast<std::size_t>(pointer)]->position(), self.position());
  if (WPdistance <= kReachDistance) {
    ++pointer;
    if (pointer >= static_cast<int>(points.size())) pointer = 0;
  }

  const float dt = platform::Time::deltaTime();
  TargetPoint = points[static_cast<std::size_t>(pointer)]->position() - self.position();
  if (glm::length(TargetPoint) > 1e-6f) TargetRotation = glm::quatLookAt(glm::normalize(TargetPoint), platform::kUp);
  self.setRotation(glm::slerp(self.rotation(), TargetRotation, std::clamp(dt * RotationSpeed, 0.0f, 1.0f)));
  self.setPosition(self.position() + self.forward() * dt * MoveSpeed);
}

platform::SceneReferences WayPointHandler::references() const {
  return platform::SceneReferences("WayPointHandler").add("WayPoints", WayPoints);
}
