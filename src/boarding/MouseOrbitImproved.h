#pragma once
#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"

namespace platform {
class RigidBody;
class Transform;
}  // namespace platform

// The on-foot camera: circles its target, turned by the look-around axes.
// The soldier's heading follows its yaw. It stands no further out along its
// ray than the first thing between it and the target.
class MouseOrbitImproved : public platform::Behaviour {
 public:
  static MouseOrbitImproved* instance();

  platform::Transform* target = nullptr;
  float distance = 5.0f;
  float xSpeed = 120.0f;
  float ySpeed = 120.0f;
  float yMinLimit = -20.0f;
  float yMaxLimit = 80.0f;
  platform::RigidBody* rigidbody = nullptr;
  float x = 0.0f;  // yaw, degrees clockwise from above
  float y = 0.0f;  // pitch, degrees, positive looking down

  void onFirstFrame() override;
  void lateUpdate() override;
  float GetX() const { return x; }
  float GetY() const { return y; }
  static float ClampAngle(float angle, float min, float max);

 private:
  float pullIn(glm::vec3 back);
  float pulled_ = 1e9f;  // how far out the camera stood last frame
};
