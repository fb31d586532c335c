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
  // Tiled by world position instead of the mesh's uv: top-down on ground,
  // along the wall (metres across, metres up) on walls; `textureScale` is
  // then tiles per metre.
  bool worldProjected = false;
  // World-projected on walls only: top faces show the picture's bottom row
  // (a facade's cornice) as a plain colour.
  bool plainTops = false;
  glm::vec2 textureScale{1.0f};
  glm::vec2 textureOffset{0.0f};  // scrolled for water
  bool unlit = false;
  bool transparent = false;
  float emission = 0.0f;  // glows by this share of its own colour, lit or not (lamps, lit windows)

  // Metal-roughness, as glTF has it: `metallic` 0 is paint, plastic, stone;
  // 1 bare metal. `roughness` 1 shows no highlight (most scenery), low values
  // a small sharp one and the sky's reflection (glass, chrome, wet roads).
  float metallic = 0.0f;
  float roughness = 1.0f;
  // Optional pictures from model files, tiled by uv like `texture`: normals
  // in tangent space (rgb), ambient occlusion (r), and roughness (g) and
  // metalness (b) that scale the factors above. A material with none of them
  // is drawn flat, unoccluded and by its factors alone.
  std::shared_ptr<const Sprite> normalMap;
  std::shared_ptr<const Sprite> occlusionMap;
  std::shared_ptr<const Sprite> metallicRoughnessMap;
  bool hasMaps() const { return normalMap || occlusionMap || metallicRoughnessMap; }

  // A sky: gradient from horizon to zenith, clouds, and the sun (or the
  // moon and stars at night) where the light comes from.
  bool isSky = false;
  glm::vec3 skyHorizon{0.75f, 0.85f, 0.95f};
  glm::vec3 skyZenith{0.25f, 0.45f, 0.8f};
  float skyClouds = 0.45f;  // share of the sky under cloud, 0 clear .. 1 overcast
};

}  // namespace platform
