#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/render/Mesh.h"

// The solid parts of a city road beside its surface ribbon.
class RoadMeshes {
 public:
  // A raised kerb of `width` x `height` whose middle runs along `line` on
  // the ground: its top and both faces.
  static std::shared_ptr<platform::Mesh> kerb(const std::vector<glm::vec3>& line, float width, float height);
  // A flat patch over the convex `outline` (x, z) at height `y`, facing up.
  static std::shared_ptr<platform::Mesh> patch(const std::vector<glm::vec2>& outline, float y, float uvPerUnit);
};
