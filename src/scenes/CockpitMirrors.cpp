/*
 * Hangs three mirror cameras on the bus under one parent object, so a single switch shows or hides
 * the set. build() places the rear-view mirror, then the side pair, through one helper that makes
 * each camera, points it backwards and gives it its rectangle on the screen.
 */
#include "scenes/CockpitMirrors.h"

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/VehicleGeometry.h"

using platform::SceneObject;

namespace {
constexpr float kFrame = 0.006f;  // of the window's height
constexpr float kNose = platform::VehicleGeometry::kNose;

platform::Camera& mirror(const std::string& name, SceneObject& parent, glm::vec3 at, float outward,
                         glm::vec4 viewport) {
  SceneObject& o = SceneObject::create(name, &parent);
  auto& view = o.add<platform::Camera>();
  view.viewport = viewport;
  view.depth = 4;
  view.fieldOfView = 30.0f;
  view.farPlane = 300.0f;
  view.mirrored = true;
  view.frame = kFrame;
  o.transform().setLocalPosition(at);
  // Facing back, turned `outward` degrees (to the bus's right when positive)
  // and a little down.
  o.transform().setLocalRotation(glm::angleAxis(glm::radians(180.0f + outward), platform::kUp) *
                                 glm::angleAxis(glm::radians(-4.0f), platform::kRight));
  return view;
}
}  // namespace

SceneObject& CockpitMirrors::build(SceneObject& bus) {
  SceneObject& mirrors = SceneObject::create("cockpitMirrors", &bus);
  // The frame is centred across the screen: 0.38 + 0.24 / 2 = 0.5.
  mirror("rearViewMirror", mirrors, {0.0f, 2.9f, kNose + 0.4f}, 0.0f, {0.38f, 0.69f, 0.24f, 0.10f});
  // On the arms ahead of the windscreen, just outside the housings.
  const float arm = platform::VehicleGeometry::kWidth * 0.5f + 0.3f;
  // The sign picks the side of the bus, the outward turn (-8 or +8 degrees) and the screen edge
  // together.
  for (const float side : {-1.0f, 1.0f}) {
    // Both frames keep the same margin: the left starts at 0.015, the right ends at 0.885 + 0.10 =
    // 0.985.
    const glm::vec4 viewport{side < 0.0f ? 0.015f : 0.885f, 0.34f, 0.10f, 0.20f};
    mirror(side < 0.0f ? "leftMirror" : "rightMirror", mirrors, {side * arm, 2.2f, kNose + 0.25f}, side * 8.0f,
           viewport)
        .extraView = true;
  }
  mirrors.setActive(false);
  return mirrors;
}
