#pragma once
#include <vector>

namespace platform {
class Scene;
class SceneObject;
}  // namespace platform

// Keyboard and gamepad on the built scenes, found by the names the builders
// give: which panels take the focus, the button each opens on and the one
// back presses (none: back does nothing there), the HUD's shortcut buttons,
// the on-screen controls that only touch needs and the player's own that a
// replay's watcher does not see.
class FocusWiring {
 public:
  struct Panel {
    const char* panel;
    const char* mainButton;
    const char* backButton;  // nullptr: back is ignored
  };
  static const std::vector<Panel>& hudPanels();
  static const std::vector<Panel>& menuPanels();

  static void hud(platform::SceneObject& hud);
  static void menu(platform::Scene& scene);
};
