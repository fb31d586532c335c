#pragma once

namespace platform {
class SceneObject;
class UiBuilder;
}  // namespace platform

// Builds the options screen of the menu (OptionsPanel): "optionsPanel" with
// its controls page "controlsPanel", hidden until the settings panel's
// Options button shows it. Made after the settings panel, so drawn over it,
// in the menu's style.
class OptionsScreen {
 public:
  static platform::SceneObject& build(platform::UiBuilder& ui);
};
