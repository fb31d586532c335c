#include "platform/vehicle/VehicleCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

namespace platform {

namespace {
float wrapDegrees(float d) {
  d = std::fmod(d + 180.0f, 360.0f);
  return (d < 0.0f ? d + 360.0f : d) - 180.0f;
}
}  // namespace

// A camera switched on (again) starts right behind the bus, not where it was.
void VehicleCamera::onEnable() { placed_ = false; }

void VehicleCamera::lateUpdate() {
  SceneObject* t = target.get();
  if (!t) return;
  const Transform& bus = t->transform();
  const glm::vec3 forward = bus.forward();
  const glm::vec2 flat(forward.x, forward.z);
  const float busHeading = glm::length(flat) > 1e-4f ? headingOf(forward) : heading_;
  if (!placed_) {
    heading_ = busHeading;
    placed_ = true;
  } else {
    // Framerate-independent easing of the heading, the short way round.
    const float k = 1.0f - std::exp(-turnSpeed * Time::deltaTime());
    heading_ = wrapDegrees(heading_ + wrapDegrees(busHeading - heading_) * k);
  }
  const glm::vec3 behind = fromHeading(heading_) * kForward;
  glm::vec3 position = bus.position() - behind * distance + kUp * height;
  keepOutOfBody(*t, position);
  transform().setPosition(position);
  transform().lookAt(bus.position() + kUp * lookHeight);
}

// Pushed out of the target's box (grown by the clearance) through the
// nearest face; over the roof when that is as near.
void VehicleCamera::keepOutOfBody(SceneObject& t, glm::vec3& position) const {
  const Collider* body = nullptr;
  for (Collider* c : t.getAll<Collider>()) {
    if (!c->isTrigger && c->shape == Collider::Shape::Box) {
      body = c;
      break;
    }
  }
  if (!body) return;
  const Transform& bus = t.transform();
  const glm::quat rotation = bus.rotation();
  const glm::vec3 scale = bus.lossyScale();
  const glm::vec3 centre = bus.position() + rotation * (body->center * scale);
  const glm::vec3 half = glm::abs(body->size * scale) * 0.5f + glm::vec3(clearance);
  glm::vec3 local = glm::inverse(rotation) * (position - centre);
  const glm::vec3 depth = half - glm::abs(local);
  if (depth.x <= 0.0f || depth.y <= 0.0f || depth.z <= 0.0f) return;
  if (depth.y <= depth.x && depth.y <= depth.z) {
    local.y = half.y;  // over the roof rather than under the floor
  } else if (depth.x < depth.z) {
    local.x = std::copysign(half.x, local.x);
  } else {
    local.z = std::copysign(half.z, local.z);
  }
  position = centre + rotation * local;
}

}  // namespace platform
