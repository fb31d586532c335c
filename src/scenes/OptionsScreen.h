#pragma once

namespace platform {
class SceneObject;
class UiBuilder;
struct UiStyle;
}  // namespace platform

// Builds the options screen of the menu (OptionsPanel): "optionsPanel" with
// its controls page "controlsPanel", hidden until the settings panel's
// Options button shows it. Made after the settings panel, so drawn over it,
// in the menu's style.
class OptionsScreen {
 public:
  static platform::SceneObject& build(platform::UiBuilder& ui, platform::SceneObject* parent = nullptr);
  // Paints ahead the buttons' pictures both pages ask for in a style that
  // frames its buttons (the HUD's), so building them paints nothing.
  static void preparePictures(const platform::UiStyle& style);
  // The read-only Controls page "controlsHelpPanel" (ControlsList), hidden
  // until the settings' or the pause panel's Controls button shows it.
  static platform::SceneObject& buildControlsHelp(platform::UiBuilder& ui, platform::SceneObject* parent = nullptr);
};
