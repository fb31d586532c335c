#pragma once

namespace platform {
class Scene;
class SceneObject;
}  // namespace platform

// Keyboard and gamepad on the built scenes, found by the names the builders
// give: the screens that take the focus (as the screens table says), the
// HUD's shortcut buttons, the on-screen controls that only touch needs and
// the player's own that a replay's watcher does not see.
class FocusWiring {
 public:
  static void hud(platform::SceneObject& hud);
  static void menu(platform::Scene& scene);
};
