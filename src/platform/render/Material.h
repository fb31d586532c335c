#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace platform {

class Sprite;

// How a surface looks. Renderers share a material unless they take their own
// instance (copy it) to change it alone.
class Material {
 public:
  std::string name;
  glm::vec4 color{1.0f};
  std::shared_ptr<const Sprite> texture;  // procedural picture, tiled by uv
  glm::vec2 textureScale{1.0f};
  glm::vec2 textureOffset{0.0f};          // scrolled for water
  bool unlit = false;
  bool transparent = false;
  float emission = 0.0f;

  // A sky: gradient from horizon to zenith, with a sun glow.
  bool isSky = false;
  glm::vec3 skyHorizon{0.75f, 0.85f, 0.95f};
  glm::vec3 skyZenith{0.25f, 0.45f, 0.8f};
};

}  // namespace platform
