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
  // A flat strip `width` wide along `line` at height `y`, facing up, its uv
  // uvAt + (x, z) * uvPerUnit: strips over each other look as one.
  static std::shared_ptr<platform::Mesh> paving(const std::vector<glm::vec3>& line, float width, float y,
                                                glm::vec2 uvAt, glm::vec2 uvPerUnit);
};
