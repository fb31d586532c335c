#pragma once
#include <memory>

#include "platform/core/Behaviour.h"

namespace platform {

class Mesh;
class Material;

// Draws a mesh at its object's transform. Disabled: not drawn.
class MeshRenderer final : public Behaviour {
 public:
  std::shared_ptr<const Mesh> mesh;
  std::shared_ptr<Material> material;
  bool castShadows = true;
};

}  // namespace platform
