#include "boarding/MouseOrbitImproved.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Time.h"
#include "platform/input/TouchAxes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace {
constexpr float kAxisGain = 0.02f;
constexpr float kProbeRadius = 0.3f;  // m: about the near plane's size
constexpr float kEaseOut = 5.0f;      // m/s back out once the way is clear
}  // namespace

MouseOrbitImproved* MouseOrbitImproved::instance() {
  return platform::SingleInstance<MouseOrbitImproved>::registered();
}

void MouseOrbitImproved::onFirstFrame() {
  platform::SingleInstance<MouseOrbitImproved>::claimLast(*this);
  const glm::vec3 look = transform().forward();
  x = platform::headingOf(look);
  y = glm::degrees(std::asin(std::clamp(-look.y, -1.0f, 1.0f)));
  rigidbody = object().get<platform::RigidBody>();
  // Physics must not turn the camera.
  if (rigidbody) rigidbody->setConstraints(rigidbody->constraints() | platform::RigidBody::FreezeRotation);
}

void MouseOrbitImproved::lateUpdate() {
  if (!target) return;
  x += platform::TouchAxes::get("Horizontal") * xSpeed * distance * kAxisGain;
  y -= platform::TouchAxes::get("Vertical") * ySpeed * kAxisGain;
  y = ClampAngle(y, yMinLimit, yMaxLimit);
  const glm::quat rotation = platform::fromHeading(x) * glm::angleAxis(glm::radians(-y), platform::kRight);
  transform().setRotation(rotation);
  const glm::vec3 back = -(rotation * platform::kForward);
  transform().setPosition(target->position() + back * pullIn(back));
}

// How far along its ray the camera may stand: at once in front of a wall or
// the bus, and back out gently once the way is clear.
float MouseOrbitImproved::pullIn(glm::vec3 back) {
  float free = distance;
  if (auto* world = platform::Engine::get().findService<platform::PhysicsWorld>()) {
    const platform::RigidBody* own = target->object().getInParent<platform::RigidBody>();
    if (auto hit = world->sphereCast(target->position(), back, distance, kProbeRadius, own, true)) free = hit->distance;
  }
  pulled_ = free < pulled_ ? free : std::min(free, pulled_ + kEaseOut * platform::Time::deltaTime());
  return std::min(pulled_, distance);
}

float MouseOrbitImproved::ClampAngle(float angle, float min, float max) {
  // Takes off at most one turn before limiting, so -370 becomes -10 and passes the default limits
  // unchanged.
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return std::clamp(angle, min, max);
}
