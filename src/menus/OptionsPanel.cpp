#include "menus/OptionsPanel.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "gameplay/SceneRefs.h"
#include "menus/MenuSounds.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/ui/BindingCapture.h"
#include "platform/ui/Catalogue.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/ValueChooser.h"

using platform::Catalogue;
using platform::PlayerOptions;
using platform::tr;
using platform::trMark;
using platform::WindowSize;
using Device = PlayerOptions::Device;

namespace {
bool sameSize(WindowSize a, WindowSize b) { return a.width == b.width && a.height == b.height; }

std::string percent(float share) { return fmt::format("{}%", static_cast<int>(std::lround(share * 100.0f))); }

}  // namespace

const std::vector<WindowSize>& OptionsPanel::resolutions() {
  static const std::vector<WindowSize> sizes = {{1024, 768},  {1280, 720},  {1366, 768}, {1600, 900},
                                                {1920, 1080}, {2560, 1440}, {3840, 2160}};
  return sizes;
}

const std::vector<float>& OptionsPanel::uiScales() {
  static const std::vector<float> scales = {0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f};
  return scales;
}

std::string OptionsPanel::actionName(const std::string& action) {
  static const std::map<std::string, std::string> table = {{"throttle", trMark("Throttle")},
                                                           {"brake", trMark("Brake / reverse")},
                                                           {"steer-left", trMark("Steer left")},
                                                           {"steer-right", trMark("Steer right")},
                                                           {"handbrake", trMark("Handbrake")},
                                                           {"horn", trMark("Horn")},
                                                           {"camera", trMark("Camera view")},
                                                           {"pause", trMark("Pause")},
                                                           {"back", trMark("Back (menus)")},
                                                           {"press", trMark("Press (menus)")},
                                                           {"menu-up", trMark("Menu up")},
                                                           {"menu-down", trMark("Menu down")},
                                                           {"menu-left", trMark("Menu left")},
                                                           {"menu-right", trMark("Menu right")},
                                                           {"fullscreen", trMark("Fullscreen")},
                                                           {"look-left", trMark("Look left")},
                                                           {"look-right", trMark("Look right")},
                                                           {"run", trMark("Run (on foot)")},
                                                           {"back-to-road", trMark("Back to the road")},

                                                           {"indicator-left", trMark("Left indicator")},
                                                           {"indicator-right", trMark("Right indicator")},
                                                           {"hazard", trMark("Hazard lights")}};
  const auto it = table.find(action);
  return it == table.end() ? action : tr(it->second);
}

std::string OptionsPanel::bindingsText(Device device, const std::string& action,
                                       const std::vector<std::string>& bound) {
  std::vector<std::string> all;
  if (const std::string axis = PlayerOptions::padAxisOf(action); device == Device::Gamepad && !axis.empty()) {
    all.push_back(axis);
  }
  all.insert(all.end(), bound.begin(), bound.end());
  if (all.empty()) return "-";
  std::string out;
  for (const std::string& name : all) out += (out.empty() ? "" : ", ") + bindingName(device, name);
  return out;
}

std::string OptionsPanel::bindingName(Device device, const std::string& name) {
  if (device == Device::Keyboard) return name;
  static const std::map<std::string, std::string> pad = {{"a", "A"},
                                                         {"b", "B"},
                                                         {"x", "X"},
                                                         {"y", "Y"},
                                                         {"back", trMark("Back")},
                                                         {"guide", trMark("Guide")},
                                                         {"start", trMark("Start")},
                                                         {"leftstick", trMark("L stick click")},
                                                         {"rightstick", trMark("R stick click")},
                                                         {"leftshoulder", "LB"},
                                                         {"rightshoulder", "RB"},
                                                         {"dpup", trMark("D-pad up")},
                                                         {"dpdown", trMark("D-pad down")},
                                                         {"dpleft", trMark("D-pad left")},
                                                         {"dpright", trMark("D-pad right")},
                                                         {"lefttrigger", "LT"},
                                                         {"righttrigger", "RT"},
                                                         {"leftx", trMark("Left stick")},
                                                         {"rightx", trMark("Right stick")}};
  const auto it = pad.find(name);
  return it == pad.end() ? name : tr(it->second);
}

void OptionsPanel::connect() {
  const auto edit = [this](auto apply) {
    return [this, apply](auto value) {
      PlayerOptions changed = *PlayerOptions::get();
      apply(changed, value);
      change(changed);
    };
  };
  effectsVolume->onChange = edit([](PlayerOptions& o, float v) { o.effectsVolume = v; });
  musicVolume->onChange = edit([](PlayerOptions& o, float v) { o.musicVolume = v; });
  display->onChange = edit([](PlayerOptions& o, int i) { o.fullscreen = i == 1; });
  resolution->onChange = edit([this](PlayerOptions& o, int i) { o.resolution = resolutionChoices_.at(i); });
  vsync->onChange = edit([](PlayerOptions& o, int i) { o.vsync = i == 1; });
  quality->onChange = edit([](PlayerOptions& o, int i) { o.quality = static_cast<PlayerOptions::Quality>(i); });
  uiScale->onChange = edit([this](PlayerOptions& o, int i) { o.uiScale = uiScaleChoices_.at(i); });
  ghostBus->onChange = edit([](PlayerOptions& o, int i) { o.ghostBus = i == 1; });
  assistMoreTime->onChange = edit([](PlayerOptions& o, int i) { o.assistMoreTime = i == 1; });
  colourBlind->onChange =
      edit([](PlayerOptions& o, int i) { o.colourBlind = static_cast<PlayerOptions::ColourBlind>(i); });
  // Screens already built keep their texts: the note says so in the language chosen.
  language->onChange = [this](int i) {
    PlayerOptions changed = *PlayerOptions::get();
    changed.language = i == 0 ? "" : Catalogue::languages().at(static_cast<std::size_t>(i - 1)).code;
    if (!change(changed)) return;
    std::string error;
    if (!Catalogue::use(changed.language.empty() ? Catalogue::fromEnvironment() : changed.language, error)) {
      platform::Log::error("Language: " + error);
    }
    say(tr("The new language shows on the next screen."));
  };
}

void OptionsPanel::onEnable() {
  refs::hide(controlsPanel);
  refs::hide(accessPanel);
  say("");
  showOptions();
}

// Widgets show what is in force: after a save that failed, the old value.
void OptionsPanel::showOptions() {
  const auto o = PlayerOptions::get();
  effectsVolume->setValue(o->effectsVolume);
  musicVolume->setValue(o->musicVolume);
  display->setIndex(o->fullscreen ? 1 : 0);
  vsync->setIndex(o->vsync ? 1 : 0);
  quality->setIndex(static_cast<int>(o->quality));
  ghostBus->setIndex(o->ghostBus ? 1 : 0);
  assistMoreTime->setIndex(o->assistMoreTime ? 1 : 0);
  colourBlind->setIndex(static_cast<int>(o->colourBlind));
  int languageIndex = 0;
  for (std::size_t i = 0; i < Catalogue::languages().size(); ++i) {
    if (Catalogue::languages()[i].code == o->language) languageIndex = static_cast<int>(i) + 1;
  }
  language->setIndex(languageIndex);

  // Window sizes that fit the screen, and the one in force whatever it is.
  resolutionChoices_.clear();
  const auto screen = platform::Application::screenSize();
  for (const WindowSize& s : resolutions()) {
    if (!screen || (s.width <= screen->width && s.height <= screen->height)) resolutionChoices_.push_back(s);
  }
  if (std::none_of(resolutionChoices_.begin(), resolutionChoices_.end(),
                   [&](WindowSize s) { return sameSize(s, o->resolution); })) {
    resolutionChoices_.push_back(o->resolution);
    std::sort(resolutionChoices_.begin(), resolutionChoices_.end(), [](WindowSize a, WindowSize b) {
      return a.width * a.height != b.width * b.height ? a.width * a.height < b.width * b.height : a.width < b.width;
    });
  }
  std::vector<std::string> sizes;
  int sizeIndex = 0;
  for (const WindowSize& s : resolutionChoices_) {
    if (sameSize(s, o->resolution)) sizeIndex = static_cast<int>(sizes.size());
    sizes.push_back(fmt::format("{} x {}", s.width, s.height));
  }
  resolution->setChoices(std::move(sizes), sizeIndex);

  const float shownScale = std::min(o->uiScale, 1.0f);  // what the canvas makes of a larger one
  uiScaleChoices_ = uiScales();
  if (std::none_of(uiScaleChoices_.begin(), uiScaleChoices_.end(),
                   [&](float s) { return std::abs(s - shownScale) < 1e-3f; })) {
    uiScaleChoices_.push_back(shownScale);
    std::sort(uiScaleChoices_.begin(), uiScaleChoices_.end());
  }
  std::vector<std::string> scales;
  int scaleIndex = 0;
  for (const float s : uiScaleChoices_) {
    if (std::abs(s - shownScale) < 1e-3f) scaleIndex = static_cast<int>(scales.size());
    scales.push_back(percent(s));
  }
  uiScale->setChoices(std::move(scales), scaleIndex);
}

void OptionsPanel::showBindings() { fillBindings(keyLabels, padLabels); }

void OptionsPanel::fillBindings(const std::map<std::string, platform::Text*>& keys,
                                const std::map<std::string, platform::Text*>& pads) {
  const auto o = PlayerOptions::get();
  for (const auto& [action, label] : keys) label->text = bindingsText(Device::Keyboard, action, o->keys.at(action));
  for (const auto& [action, label] : pads) label->text = bindingsText(Device::Gamepad, action, o->gamepad.at(action));
}

bool OptionsPanel::change(const PlayerOptions& changed) {
  const bool saved = PlayerOptions::save(changed);
  if (!saved) {
    say(tr("Could not save the options: {file} cannot be written", {{"file", PlayerOptions::file()}}));
    showOptions();
  }
  showBindings();
  return saved;
}

void OptionsPanel::say(const std::string& text) {
  if (note) note->text = text;
}

void OptionsPanel::BackBtn() {
  menuSounds::click();
  refs::hide(&object());
}

void OptionsPanel::ControlsBtn() {
  menuSounds::click();
  say(tr("Choose a key or a button, then press the new one"));
  showBindings();
  refs::show(controlsPanel);
}

void OptionsPanel::ControlsBackBtn() {
  menuSounds::click();
  say("");
  refs::hide(controlsPanel);
}

void OptionsPanel::AccessBtn() {
  menuSounds::click();
  say("");
  refs::show(accessPanel);
}

void OptionsPanel::AccessBackBtn() {
  menuSounds::click();
  say("");
  refs::hide(accessPanel);
}

void OptionsPanel::Listen(Device device, const std::string& action) {
  if (!capture || capture->listening()) return;
  auto& labels = device == Device::Keyboard ? keyLabels : padLabels;
  if (auto it = labels.find(action); it != labels.end()) {
    it->second->text = device == Device::Keyboard ? tr("Press a key...") : tr("Press a button...");
  }
  const Catalogue::Args named = {{"action", actionName(action)}};
  say(device == Device::Keyboard ? tr("{action}: press the new key; anything else or 5 seconds cancels", named)
                                 : tr("{action}: press the new pad button; anything else or 5 seconds cancels", named));
  capture->listen(
      device,
      [this, device, action](const std::string& name) {
        PlayerOptions changed = *PlayerOptions::get();
        const std::string loser = changed.rebind(device, action, name);
        if (!change(changed)) return;
        const auto o = PlayerOptions::get();
        const auto& bound = device == Device::Keyboard ? o->keys : o->gamepad;
        const std::string now = bindingName(device, name);
        if (loser.empty()) {
          say(tr("{action} is now {binding}", {{"action", actionName(action)}, {"binding", now}}));
        } else {
          say(tr("{action} is now {binding}; {other} had it and now has {bindings}",
                 {{"action", actionName(action)},
                  {"binding", now},
                  {"other", actionName(loser)},
                  {"bindings", bindingsText(device, loser, bound.at(loser))}}));
        }
      },
      [this] {
        showBindings();
        say(tr("Nothing changed"));
      });
}

void OptionsPanel::RestoreDefaultControls() {
  menuSounds::click();
  PlayerOptions changed = *PlayerOptions::get();
  changed.keys = PlayerOptions::defaultKeys();
  changed.gamepad = PlayerOptions::defaultGamepad();
  if (change(changed)) say(tr("Default keys and buttons restored"));
}

platform::SceneReferences OptionsPanel::references() const {
  return platform::SceneReferences("OptionsPanel")
      .add("effectsVolume", effectsVolume)
      .add("musicVolume", musicVolume)
      .add("display", display)
      .add("resolution", resolution)
      .add("vsync", vsync)
      .add("quality", quality)
      .add("uiScale", uiScale)
      .add("ghostBus", ghostBus)
      .add("language", language)
      .add("controlsPanel", controlsPanel)
      .add("accessPanel", accessPanel)
      .add("assistMoreTime", assistMoreTime)
      .add("colourBlind", colourBlind)
      .add("capture", capture)
      .add("note", note);
}
