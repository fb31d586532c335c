#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {

// The driving camera: behind and above its target, turning after it with a
// lag so a turn reads as a turn, and never inside the target's body box.
class VehicleCamera : public Behaviour {
 public:
  Ref<SceneObject> target;
  float distance = 9.0f;     // m behind the target's origin
  float height = 3.5f;       // m above it
  float lookHeight = 1.5f;   // the point looked at, above the origin
  float turnSpeed = 3.0f;    // 1/s: how fast the camera swings round after the bus
  float clearance = 0.6f;    // m kept between the camera and the body box

  void onEnable() override;
  void lateUpdate() override;

 private:
  void keepOutOfBody(SceneObject& target, glm::vec3& position) const;

  float heading_ = 0.0f;
  bool placed_ = false;
};

}  // namespace platform
