#include "art/BodyRoll.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/RigidBody.h"

void BodyRoll::update() {
  const auto* rigid = object().get<platform::RigidBody>();
  const float dt = platform::Time::deltaTime();
  if (!body || dt <= 0.0f) return;
  float sideways = 0.0f, forwards = 0.0f;
  if (rigid && !rigid->isKinematic()) {
    const glm::vec3 velocity = rigid->velocity();
    const float speed = glm::dot(velocity, transform().forward());
    const float yawRate = glm::dot(rigid->angularVelocity(), platform::kUp);
    sideways = speed * yawRate / 9.81f;  // turning left (positive yaw) pushes the body right
    forwards = (speed - lastSpeed_) / dt / 9.81f;
    lastSpeed_ = speed;
  }
  const float k = 1.0f - std::exp(-response * dt);
  roll_ += (std::clamp(sideways * rollPerG, -maxLean, maxLean) - roll_) * k;
  pitch_ += (std::clamp(forwards * pitchPerG, -maxLean, maxLean) - pitch_) * k;
  // Forward is -Z: a lean to the right is a turn about -Z, nose up about +X.
  const glm::quat lean = glm::angleAxis(roll_, platform::kForward) * glm::angleAxis(pitch_, platform::kRight);
  const glm::vec3 pivot{0.0f, pivotHeight, 0.0f};
  body->transform().setLocalRotation(lean);
  body->transform().setLocalPosition(pivot - lean * pivot);
}
