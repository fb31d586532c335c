/*
 * Keeps yaw and pitch as running angles, seeded from the camera's starting direction, and rebuilds
 * the whole pose from them in lateUpdate(). With no target, both the angles and the pose stay put.
 */
#include "boarding/MouseOrbitImproved.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SingleInstance.h"
#include "platform/input/TouchAxes.h"
#include "platform/physics/RigidBody.h"

namespace {
constexpr float kAxisGain = 0.02f;
}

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
  // Yaw gain grows with distance and pitch gain does not: at the defaults a full axis adds 12
  // degrees a frame here and 2.4 below.
  x += platform::TouchAxes::get("Horizontal") * xSpeed * distance * kAxisGain;
  y -= platform::TouchAxes::get("Vertical") * ySpeed * kAxisGain;
  y = ClampAngle(y, yMinLimit, yMaxLimit);
  const glm::quat rotation = platform::fromHeading(x) * glm::angleAxis(glm::radians(-y), platform::kRight);
  transform().setRotation(rotation);
  transform().setPosition(target->position() - rotation * platform::kForward * distance);
}

float MouseOrbitImproved::ClampAngle(float angle, float min, float max) {
  // Takes off at most one turn before limiting, so -370 becomes -10 and passes the default limits
  // unchanged.
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return std::clamp(angle, min, max);
}
