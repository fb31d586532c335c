#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Behaviour.h"

namespace platform {
class Camera;
class Image;
class Transform;
class UiElement;
}  // namespace platform

// The map in the HUD's corner: a camera straight down over the bus, turned
// so the bus always points up, drawn in the frame's square; over it the
// bus, the next bay (held to the rim when it lies off the map) and dots
// along the route ahead. The route is read from the level's "Route" points.
// While the soldier is on foot it follows him instead, and marks the bus's
// entry point.
class MiniMap : public platform::Behaviour {
 public:
  platform::Camera* camera = nullptr;    // orthographic, drawn in `frame`'s square
  platform::UiElement* frame = nullptr;  // the map's square on the HUD
  platform::Image* busMarker = nullptr;  // at the centre, pointing up
  platform::Image* bayMarker = nullptr;
  platform::Image* doorMarker = nullptr;    // the entry point, while he walks to it
  std::vector<platform::Image*> routeDots;  // spread along the route ahead
  float radius = 70.0f;                     // m from the centre to the frame's edge
  float dotSpacing = 12.0f;                 // m of route between dots

  // Where a world point falls on the map, in canvas points from the
  // frame's centre (up the screen is the bus's forward).
  glm::vec2 toMap(glm::vec3 world) const;

  void onFirstFrame() override;
  void lateUpdate() override;

 private:
  void placeCamera(const platform::Transform& bus);
  void placeRoute(glm::vec3 bus);
  // At `world` on the map, or on the rim towards it.
  void placeMarker(platform::Image& marker, glm::vec3 world) const;

  std::vector<glm::vec3> route_;
  glm::vec3 centre_{0.0f};
  float heading_ = 0.0f;  // degrees of the bus's heading, as the map is turned
};
