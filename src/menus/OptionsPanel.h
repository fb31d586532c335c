#pragma once
#include <array>
#include <map>
#include <string>
#include <vector>

#include "menus/WheelSetup.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneReferences.h"
#include "platform/core/WindowSize.h"
#include "platform/prefs/PlayerOptions.h"

namespace platform {
class BindingCapture;
class Image;
class Slider;
class Text;
class ValueChooser;
}  // namespace platform

// The options screen, reached from the settings panel: volumes, the window,
// picture quality, UI scale and the ghost bus, and beneath it the controls
// page of key and gamepad bindings and the accessibility page. Every change is saved at once through
// PlayerOptions and the game puts it in force the same frame (OptionsApplier,
// the canvas, the bindings).
class OptionsPanel : public platform::Behaviour {
 public:
  // What the choosers offer (window sizes: those that fit the screen); the
  // options in force are added where missing.
  // The UI scale goes no higher than 1: the canvas is never larger than its fit.
  static const std::vector<platform::WindowSize>& resolutions();
  static const std::vector<float>& uiScales();
  // The strengths the rumble chooser offers, off first; a strength in force
  // between them shows as the nearest.
  static const std::vector<float>& strengths();
  // The controls page's names: "Steer left", "D-pad up".
  static std::string actionName(const std::string& action);
  static std::string bindingName(platform::PlayerOptions::Device device, const std::string& name);
  // A row's cell: on the pad the trigger or stick that drives the action
  // first, then every name bound, "W, Up", or "-" for none.
  static std::string bindingsText(platform::PlayerOptions::Device device, const std::string& action,
                                  const std::vector<std::string>& bound);
  // Every label of the two maps (by action) as the options bind it now.
  static void fillBindings(const std::map<std::string, platform::Text*>& keys,
                           const std::map<std::string, platform::Text*>& pads);

  // The scene references it reads, each listed once (the binding labels are
  // one per action, made in a loop).
  platform::SceneReferences references() const;

  platform::Slider* effectsVolume = nullptr;
  platform::Slider* musicVolume = nullptr;
  platform::ValueChooser* display = nullptr;  // windowed, fullscreen
  platform::ValueChooser* resolution = nullptr;
  platform::ValueChooser* vsync = nullptr;
  platform::ValueChooser* quality = nullptr;
  platform::ValueChooser* uiScale = nullptr;
  platform::ValueChooser* ghostBus = nullptr;
  platform::ValueChooser* language = nullptr;  // as the system says, then each language by its own name
  platform::SceneObject* controlsPanel = nullptr;
  // The accessibility page: assists, colours, motion and feel.
  platform::SceneObject* accessPanel = nullptr;
  platform::ValueChooser* assistMoreTime = nullptr;
  platform::ValueChooser* colourBlind = nullptr;
  platform::ValueChooser* reduceMotion = nullptr;
  platform::ValueChooser* pedalMode = nullptr;
  platform::ValueChooser* highContrastHud = nullptr;
  platform::ValueChooser* rumble = nullptr;  // off, then strengths
  platform::ValueChooser* forceFeedback = nullptr;
  platform::BindingCapture* capture = nullptr;
  std::map<std::string, platform::Text*> keyLabels;  // by action
  std::map<std::string, platform::Text*> padLabels;
  platform::Text* note = nullptr;  // what the last change did, or why it could not be kept
  // The wheel page, from the controls page: per control (steering,
  // throttle, brake) its axis, invert, dead zone and range, and a live bar.
  struct WheelRow {
    platform::ValueChooser* axis = nullptr;
    platform::ValueChooser* invert = nullptr;
    platform::ValueChooser* deadZone = nullptr;
    platform::ValueChooser* range = nullptr;
    platform::Image* bar = nullptr;
  };
  enum WheelControl { Steer, Throttle, Brake, WheelControls };
  platform::SceneObject* wheelPanel = nullptr;
  platform::Text* wheelStatus = nullptr;  // the wheel found, or the set-up's prompt
  std::array<WheelRow, WheelControls> wheelRows;
  static const std::vector<float>& deadZones();
  static const std::vector<float>& ranges();

  void onEnable() override;
  void update() override;  // the wheel page's bars and set-up

  void BackBtn();          // to the settings panel
  void ControlsBtn();      // to the controls page
  void ControlsBackBtn();  // from it
  void AccessBtn();        // to the accessibility page
  void AccessBackBtn();    // from it
  void WheelBtn();         // from the controls page to the wheel page
  void WheelBackBtn();     // from it
  void WheelSetupBtn();    // the guided set-up, again
  void Listen(platform::PlayerOptions::Device device, const std::string& action);
  void RestoreDefaultControls();

  // Wires the widgets' changes to the options; after the references are set.
  void connect();

 private:
  bool change(const platform::PlayerOptions& changed);
  void say(const std::string& text);
  void showOptions();
  void showBindings();
  void showWheel();
  std::vector<float> wheelAxes() const;
  WheelSetup setup_;
  std::vector<platform::WindowSize> resolutionChoices_;
  std::vector<float> uiScaleChoices_;
};
