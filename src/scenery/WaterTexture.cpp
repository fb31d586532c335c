/*
 * Copies the renderer's material once, then derives both texture offsets from total game time. The
 * renderer is looked up again at each update, and without one, or without a material, nothing
 * happens.
 */
#include "scenery/WaterTexture.h"

#include <memory>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

void WaterTexture::onFirstFrame() {
  // Scroll a copy, so other objects sharing the material stay put.
  auto* rend = object().get<platform::MeshRenderer>();
  if (rend && rend->material) rend->material = std::make_shared<platform::Material>(*rend->material);
}

void WaterTexture::update() {
  auto* rend = object().get<platform::MeshRenderer>();
  if (!rend || !rend->material) return;
  const auto t = static_cast<float>(platform::Time::time());
  rend->material->textureOffset = {t * X, t * Y};
}
