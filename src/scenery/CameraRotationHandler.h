#pragma once
#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneReferences.h"

namespace platform {
class Transform;
}

// The showroom view: the camera pivot follows the target's rotation, and the
// player turns the target by dragging sideways; left alone it turns slowly.
class CameraRotationHandler : public platform::Behaviour {
 public:
  // The scene references it reads, each listed once: the scene check and
  // the tests walk this list.
  platform::SceneReferences references() const;

  platform::Transform* cameraParentPivot = nullptr;
  platform::Transform* targetObject = nullptr;
  float cameraSpeed = 0.0f;  // degrees per second
  glm::vec3 prevPos{0.0f};   // pointer position at the previous frame of a drag

  void update() override;

 private:
  void turnTarget(float degrees);
};
