#pragma once
#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"

namespace platform {
class Transform;
}

// Turns its object steadily about its local axes.
class SI_Spinner : public platform::Behaviour {
 public:
  glm::vec3 m_spin{0.0f};  // degrees per second about local X, Y, Z
  platform::Transform* m_transform = nullptr;

  void onFirstFrame() override;
  void update() override;
};
