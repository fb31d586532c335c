#include "art/Surfaces.h"

#include <array>
#include <glm/glm.hpp>

#include "platform/render/Material.h"

namespace {
struct Look {
  const char* name;
  glm::vec3 colour;
};

constexpr std::array<Look, 12> kLooks{{
    {"asphalt", {0.22f, 0.22f, 0.24f}},
    {"lane mark", {0.92f, 0.9f, 0.82f}},
    {"kerb", {0.62f, 0.62f, 0.6f}},
    {"concrete", {0.68f, 0.66f, 0.62f}},
    {"grass", {0.33f, 0.52f, 0.24f}},
    {"sand", {0.83f, 0.72f, 0.5f}},
    {"dirt", {0.52f, 0.4f, 0.27f}},
    {"mud", {0.33f, 0.26f, 0.18f}},
    {"rock", {0.5f, 0.47f, 0.43f}},
    {"facade", {0.74f, 0.7f, 0.62f}},
    {"roof", {0.36f, 0.3f, 0.28f}},
    {"water", {0.2f, 0.42f, 0.55f}},
}};
}  // namespace

std::shared_ptr<platform::Material> Surfaces::get(Surface surface) {
  static const auto materials = [] {
    std::array<std::shared_ptr<platform::Material>, kLooks.size()> made;
    for (std::size_t i = 0; i < kLooks.size(); ++i) {
      made[i] = std::make_shared<platform::Material>();
      made[i]->name = kLooks[i].name;
      made[i]->color = glm::vec4(kLooks[i].colour, 1.0f);
    }
    return made;
  }();
  return materials[static_cast<std::size_t>(surface)];
}
