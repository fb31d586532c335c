#pragma once
#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"

namespace platform {

// The directional sun: shines along its object's forward.
class Light final : public Behaviour {
 public:
  glm::vec3 color{1.0f, 0.97f, 0.9f};
  float intensity = 1.0f;
  bool shadows = true;
};

}  // namespace platform
