#pragma once
#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneReferences.h"

namespace platform {
class SceneObject;
}

// Slides the bus's two door leaves between their open and closed local
// positions. Callers play the door sounds themselves.
class DoorAnimation : public platform::Behaviour {
 public:
  // The scene references it reads, each listed once: the scene check and
  // the tests walk this list.
  platform::SceneReferences references() const;

  static DoorAnimation* instance();

  platform::SceneObject* Door = nullptr;
  platform::SceneObject* door2 = nullptr;
  glm::vec3 DoorOpenn{0.0f};
  glm::vec3 DoorOpenn2{0.0f};
  glm::vec3 DoorClose{0.0f};
  glm::vec3 DoorClose2{0.0f};

  void onFirstFrame() override;
  void DoorOpen();
  void doorClose();
};
