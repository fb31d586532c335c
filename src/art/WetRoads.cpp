/*
 * Gives a scene's road and earth surfaces a darker, smoother look by walking its mesh renderers
 * and matching material names against a small table. The first match makes one altered copy, and
 * later renderers of that material share it.
 */
#include "art/WetRoads.h"

#include <array>
#include <map>
#include <memory>
#include <string_view>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace {
struct Wetting {
  std::string_view material;
  float darker;  // of the colour, as seen
  float roughness;
};

// Paving holds a film of water that mirrors the sky; earth soaks it up.
constexpr std::array<Wetting, 7> kWet{{
    {"road", 0.62f, 0.18f},
    {"asphalt", 0.62f, 0.18f},
    {"lane mark", 0.8f, 0.25f},
    {"kerb", 0.72f, 0.3f},
    {"concrete", 0.72f, 0.3f},
    {"dirt", 0.75f, 0.5f},
    {"mud", 0.8f, 0.4f},
}};
}  // namespace

// Run once per scene: copies keep their name, so another pass would match them again and darken a
// road to 0.62 * 0.62, about 0.38.
void WetRoads::apply(const platform::Scene& scene) {
  std::map<const platform::Material*, std::shared_ptr<platform::Material>> wet;
  for (const auto& object : scene.objects()) {
    for (platform::MeshRenderer* renderer : object->getAll<platform::MeshRenderer>()) {
      if (!renderer->material) continue;
      auto& copy = wet[renderer->material.get()];
      if (!copy) {
        for (const Wetting& w : kWet) {
          if (renderer->material->name != w.material) continue;
          copy = std::make_shared<platform::Material>(*renderer->material);
          copy->color = glm::vec4(glm::vec3(copy->color) * w.darker, copy->color.a);
          copy->roughness = w.roughness;
        }
      }
      // Null when no name matched, which leaves the renderer as it was.
      if (copy) renderer->material = copy;
    }
  }
}
