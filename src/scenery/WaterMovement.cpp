/*
 * Gives the object its own material on the first frame, then sets that copy's horizontal offset
 * from total game time at each update, so no frame-to-frame error builds up.
 */
#include "scenery/WaterMovement.h"

#include <memory>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

void WaterMovement::onFirstFrame() {
  rend = object().get<platform::MeshRenderer>();
  // Scroll a copy, so other objects sharing the material stay put.
  if (rend && rend->material) rend->material = std::make_shared<platform::Material>(*rend->material);
}

void WaterMovement::update() {
  if (!rend || !rend->material) return;
  const auto t = static_cast<float>(platform::Time::time());
  rend->material->textureOffset = {t * scrollSpeed, 0.0f};
}
