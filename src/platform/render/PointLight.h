#pragma once
#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"

namespace platform {

// A lamp that lights what is near it: street lamps, headlights, a glowing
// window. The lit shader takes the few lamps nearest to what the camera
// looks at (up to LitShaders::kMaxPointLights; `alwaysLit` ones first), so
// scatter as many as the scene needs; each fades to nothing at `range`. A `spotAngle` under 180
// makes a cone along the object's forward (headlights).
//
// The lamp itself is drawn by giving its bulb's material an `emission`
// (see Material): emissive surfaces glow at night without any light.
//   auto& lamp = SceneObject::create("Headlight", &bus).add<PointLight>();
//   lamp.color = {1.0f, 0.95f, 0.8f}; lamp.range = 25.0f; lamp.spotAngle = 35.0f;
//   lamp.transform().setLocalPosition({0.0f, 1.0f, -6.0f});  // forward is -Z
class PointLight final : public Behaviour {
 public:
  glm::vec3 color{1.0f, 0.9f, 0.7f};
  float intensity = 1.0f;
  float range = 12.0f;       // metres
  float spotAngle = 180.0f;  // degrees from the forward to the cone's edge; 180: all round
  // Taken before any nearer lamp: a vehicle's own headlights, which must not
  // drop out as it passes street lamps.
  bool alwaysLit = false;
};

}  // namespace platform
