#include "art/Surfaces.h"

#include <array>
#include <glm/glm.hpp>

#include "art/Textures.h"
#include "platform/render/Material.h"

namespace {
struct Look {
  const char* name;
  glm::vec3 colour;  // untextured (headless, or where painting is off)
  float metres;      // one repeat of the picture, across
  float metresUp;    // and up a wall (or along the ground)
};

constexpr std::array<Look, 12> kLooks{{
    {"asphalt", {0.22f, 0.22f, 0.24f}, 7.0f, 7.0f},
    {"lane mark", {0.92f, 0.9f, 0.82f}, 3.0f, 3.0f},
    {"kerb", {0.62f, 0.62f, 0.6f}, 1.0f, 1.0f},
    {"concrete", {0.68f, 0.66f, 0.62f}, 4.0f, 4.0f},
    {"grass", {0.33f, 0.52f, 0.24f}, 6.0f, 6.0f},
    {"sand", {0.83f, 0.72f, 0.5f}, 9.0f, 9.0f},
    {"dirt", {0.52f, 0.4f, 0.27f}, 6.0f, 6.0f},
    {"mud", {0.33f, 0.26f, 0.18f}, 5.0f, 5.0f},
    {"rock", {0.5f, 0.47f, 0.43f}, 4.0f, 4.0f},
    {"facade", {0.74f, 0.7f, 0.62f}, 3.0f, 3.2f},  // a window bay, a floor
    {"roof", {0.36f, 0.3f, 0.28f}, 6.0f, 6.0f},
    {"water", {0.2f, 0.42f, 0.55f}, 8.0f, 8.0f},
}};
}  // namespace

std::shared_ptr<platform::Material> Surfaces::get(Surface surface) {
  static const auto materials = [] {
    std::array<std::shared_ptr<platform::Material>, kLooks.size()> made;
    for (std::size_t i = 0; i < kLooks.size(); ++i) {
      const Look& look = kLooks[i];
      auto m = std::make_shared<platform::Material>();
      m->name = look.name;
      m->texture = Textures::of(static_cast<Surface>(i));
      // The picture is in colour; the material only tints it.
      m->color = glm::vec4(m->texture ? glm::vec3(1.0f) : look.colour, 1.0f);
      m->worldProjected = true;
      m->textureScale = {1.0f / look.metres, 1.0f / look.metresUp};
      made[i] = std::move(m);
    }
    made[static_cast<std::size_t>(Surface::Facade)]->plainTops = true;
    made[static_cast<std::size_t>(Surface::Water)]->transparent = true;
    made[static_cast<std::size_t>(Surface::Water)]->color.a = 0.85f;
    return made;
  }();
  return materials[static_cast<std::size_t>(surface)];
}
