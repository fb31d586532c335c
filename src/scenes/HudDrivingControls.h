#pragma once
#include <glm/glm.hpp>
#include <string>

#include "scenes/GameHud.h"

namespace platform {
class Image;
class SceneObject;
class UiBuilder;
}  // namespace platform

// The HUD's driving controls, `gamePlayControlsPanel`, hidden until the
// driver has boarded: the distance to the bay, the dashboard (speed, gear,
// fuel, indicators, horn, radio, view), the way back to the route (an
// arrow, the wrong-way mark, Back to the road), the pedals and the steering set of
// each mode, only the one in force shown.
class HudDrivingControls {
 public:
  HudDrivingControls(platform::UiBuilder& ui, const GameHud::Wires& wires) : ui_(ui), wires_(wires) {}

  platform::SceneObject& build(platform::SceneObject& hud);

 private:
  void buildDistance(platform::SceneObject& controls);
  void buildDashboard(platform::SceneObject& controls);
  void buildIndicators(platform::SceneObject& dash);
  void buildDashboardButtons(platform::SceneObject& dash);
  void buildRouteGuide(platform::SceneObject& controls);
  void buildPedals(platform::SceneObject& controls);
  void buildSteeringModes(platform::SceneObject& controls);
  void lamp(platform::Image*& field, const std::string& name, platform::SceneObject& dash, glm::vec2 offset,
            float rotation);

  platform::UiBuilder& ui_;
  const GameHud::Wires& wires_;
};
