/*
 * Keeps the option widgets and the stored PlayerOptions in step, in both directions. A widget's
 * callback, wired by connect, copies the options in force, alters the copy and hands it to change,
 * which saves it or, on failure, puts the stored values back on the main page. The show methods
 * carry stored values to the widgets. Chooser indexes have a meaning only against the list that
 * filled the chooser, so resolutionChoices_ and uiScaleChoices_ must stay as they were when last
 * shown. Two jobs span several frames: the wheel set-up, stepped by update, and a rebinding,
 * finished by the callbacks Listen gives to capture.
 */
#include "menus/OptionsPanel.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "gameplay/SceneRefs.h"
#include "menus/MenuSounds.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/input/WheelInput.h"
#include "platform/ui/BindingCapture.h"
#include "platform/ui/Catalogue.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/ValueChooser.h"

using platform::Catalogue;
using platform::PlayerOptions;
using platform::tr;
using platform::trMark;
using platform::WindowSize;
using Device = PlayerOptions::Device;
using platform::Image;

namespace {
bool sameSize(WindowSize a, WindowSize b) { return a.width == b.width && a.height == b.height; }

// Rounds instead of cutting off, so 0.666 reads 67%, not 66%.
std::string percent(float share) { return fmt::format("{}%", static_cast<int>(std::lround(share * 100.0f))); }

}  // namespace

namespace {
int nearestOf(const std::vector<float>& steps, float value) {
  const auto nearest = std::min_element(steps.begin(), steps.end(), [value](float a, float b) {
    return std::abs(a - value) < std::abs(b - value);
  });
  return static_cast<int>(nearest - steps.begin());
}

// Returns a reference into the mapping, so what a caller writes lands in the mapping it passed.
// Any control other than Steer and Throttle is taken as the brake.
PlayerOptions::WheelAxis& controlOf(PlayerOptions::WheelMapping& m, int control) {
  return control == OptionsPanel::Steer ? m.steer : control == OptionsPanel::Throttle ? m.throttle : m.brake;
}
}  // namespace

// Kept in order of rising area, because showOptions sorts again only when it has to add a size.
const std::vector<WindowSize>& OptionsPanel::resolutions() {
  static const std::vector<WindowSize> sizes = {{1024, 768},  {1280, 720},  {1366, 768}, {1600, 900},
                                                {1920, 1080}, {2560, 1440}, {3840, 2160}};
  return sizes;
}

const std::vector<float>& OptionsPanel::uiScales() {
  static const std::vector<float> scales = {0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f};
  return scales;
}

// The rumble and force feedback choosers both turn an index into a strength through this list, so
// its order must match the order of their captions.
const std::vector<float>& OptionsPanel::strengths() {
  static const std::vector<float> steps = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
  return steps;
}

namespace {
// min_element keeps the first of equals, so 0.125, halfway between off and 0.25, shows as off.
// This picks an index for display and leaves the stored strength as it is.
int nearestStrength(float strength) {
  const auto& steps = OptionsPanel::strengths();
  const auto nearest = std::min_element(steps.begin(), steps.end(), [strength](float a, float b) {
    return std::abs(a - strength) < std::abs(b - strength);
  });
  return static_cast<int>(nearest - steps.begin());
}
}  // namespace

// The table is filled once, but tr runs at each call, so a name follows the language in force and
// not the one at first use. An action missing from the table shows its own key.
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
  // The axis that drives an action is not part of the bound names. Adding it before the empty test
  // keeps an action with an axis and no button from showing "-". With the axis "lefttrigger" and
  // "a" bound, the cell reads "LT, A".
  if (const std::string axis = PlayerOptions::padAxisOf(action); device == Device::Gamepad && !axis.empty()) {
    all.push_back(axis);
  }
  all.insert(all.end(), bound.begin(), bound.end());
  if (all.empty()) return "-";
  std::string out;
  for (const std::string& name : all) out += (out.empty() ? "" : ", ") + bindingName(device, name);
  return out;
}

// Keyboard names are shown as they are stored. Pad names go through the table and then tr, and one
// the table lacks is shown unchanged.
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
  // Builds a callback around apply, which alters one setting. The options are copied when the
  // widget changes, not when it is wired, so an edit does not bring back old values of the other
  // settings. The generic value parameter lets sliders pass a float and choosers an int.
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
  // The index counts in the list showOptions last built, which can be shorter than resolutions()
  // or hold an extra size. The callback reads the member through this at the time of the change,
  // so a rebuilt list is followed. The UI scale works the same way.
  resolution->onChange = edit([this](PlayerOptions& o, int i) { o.resolution = resolutionChoices_.at(i); });
  vsync->onChange = edit([](PlayerOptions& o, int i) { o.vsync = i == 1; });
  // The index is cast straight to the enum and showOptions casts it back, so the chooser's
  // captions must stand in the order of the enum's values. The same holds for colourBlind and
  // pedalMode.
  quality->onChange = edit([](PlayerOptions& o, int i) { o.quality = static_cast<PlayerOptions::Quality>(i); });
  uiScale->onChange = edit([this](PlayerOptions& o, int i) { o.uiScale = uiScaleChoices_.at(i); });
  ghostBus->onChange = edit([](PlayerOptions& o, int i) { o.ghostBus = i == 1; });
  assistMoreTime->onChange = edit([](PlayerOptions& o, int i) { o.assistMoreTime = i == 1; });
  colourBlind->onChange =
      edit([](PlayerOptions& o, int i) { o.colourBlind = static_cast<PlayerOptions::ColourBlind>(i); });
  // Screens already built keep their texts: the note says so in the language chosen.
  language->onChange = [this](int i) {
    PlayerOptions changed = *PlayerOptions::get();
    // Index 0 stands for the system's language, so the catalogue's first language sits at index 1;
    // showOptions adds the one back.
    changed.language = i == 0 ? "" : Catalogue::languages().at(static_cast<std::size_t>(i - 1)).code;
    // Leaving here after a failed save keeps the catalogue on the language that is still stored,
    // and keeps the failure message in the note.
    if (!change(changed)) return;
    std::string error;
    if (!Catalogue::use(changed.language.empty() ? Catalogue::fromEnvironment() : changed.language, error)) {
      platform::Log::error("Language: " + error);
    }
    say(tr("The new language shows on the next screen."));
  };
  reduceMotion->onChange = edit([](PlayerOptions& o, int i) { o.reduceMotion = i == 1; });
  pedalMode->onChange = edit([](PlayerOptions& o, int i) { o.pedalMode = static_cast<PlayerOptions::PedalMode>(i); });
  highContrastHud->onChange = edit([](PlayerOptions& o, int i) { o.highContrastHud = i == 1; });
  for (int control = 0; control < WheelControls; ++control) {
    // Wraps edit once more to reach one control's axis. The control is captured by value because
    // the callbacks run long after the loop has ended.
    const auto wheelEdit = [control, edit](auto apply) {
      return edit([control, apply](PlayerOptions& o, int i) {
        // The first change on the wheel page creates the mapping from its defaults. From then on
        // wheel holds a value, so WheelBtn no longer starts the guided set-up by itself.
        if (!o.wheel) o.wheel = PlayerOptions::WheelMapping{};
        apply(controlOf(*o.wheel, control), i);
      });
    };
    WheelRow& row = wheelRows[static_cast<std::size_t>(control)];
    // Choice 0 is no axis, stored as -1, and axis 0 is choice 1. showWheel applies the opposite
    // shift.
    row.axis->onChange = wheelEdit([](PlayerOptions::WheelAxis& a, int i) { a.axis = i - 1; });
    row.invert->onChange = wheelEdit([](PlayerOptions::WheelAxis& a, int i) { a.invert = i == 1; });
    row.deadZone->onChange =
        wheelEdit([](PlayerOptions::WheelAxis& a, int i) { a.deadZone = deadZones().at(static_cast<std::size_t>(i)); });
    row.range->onChange =
        wheelEdit([](PlayerOptions::WheelAxis& a, int i) { a.range = ranges().at(static_cast<std::size_t>(i)); });
  }
  forceFeedback->onChange =
      edit([](PlayerOptions& o, int i) { o.forceFeedback = strengths().at(static_cast<std::size_t>(i)); });
  rumble->onChange = edit([](PlayerOptions& o, int i) { o.rumble = strengths().at(static_cast<std::size_t>(i)); });
}

// The set-up can store a dead zone or range that lies between these steps. showWheel then shows
// the nearest one, and the stored value stays until the player picks another.
const std::vector<float>& OptionsPanel::deadZones() {
  static const std::vector<float> steps = {0.0f, 0.05f, 0.1f, 0.15f, 0.2f, 0.3f};
  return steps;
}

const std::vector<float>& OptionsPanel::ranges() {
  static const std::vector<float> steps = {0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f};
  return steps;
}

// Closing the sub-pages first makes the screen open on its main page, whichever page was up when
// it was left. Bindings and wheel values are not filled here: the buttons that open those pages do
// it.
void OptionsPanel::onEnable() {
  refs::hide(controlsPanel);
  refs::hide(accessPanel);
  refs::hide(wheelPanel);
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
  // A stored code that matches no catalogue language leaves this at 0, so the chooser shows the
  // system's choice.
  int languageIndex = 0;
  for (std::size_t i = 0; i < Catalogue::languages().size(); ++i) {
    if (Catalogue::languages()[i].code == o->language) languageIndex = static_cast<int>(i) + 1;
  }
  language->setIndex(languageIndex);
  reduceMotion->setIndex(o->reduceMotion ? 1 : 0);
  pedalMode->setIndex(static_cast<int>(o->pedalMode));
  highContrastHud->setIndex(o->highContrastHud ? 1 : 0);
  rumble->setIndex(nearestStrength(o->rumble));
  forceFeedback->setIndex(nearestStrength(o->forceFeedback));

  // Window sizes that fit the screen, and the one in force whatever it is.
  resolutionChoices_.clear();
  // When the screen size is unknown every size is offered. On a 1920 x 1080 screen the first five
  // remain.
  const auto screen = platform::Application::screenSize();
  for (const WindowSize& s : resolutions()) {
    if (!screen || (s.width <= screen->width && s.height <= screen->height)) resolutionChoices_.push_back(s);
  }
  // Without its own entry, a size in force that is not offered would show as the first choice. It
  // is appended and then sorted in by area, with width to break ties: 1440 x 900 lands between
  // 1366 x 768 and 1600 x 900.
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
    // Taken before the push, the count of captions so far is the index this one is about to get.
    if (sameSize(s, o->resolution)) sizeIndex = static_cast<int>(sizes.size());
    sizes.push_back(fmt::format("{} x {}", s.width, s.height));
  }
  resolution->setChoices(std::move(sizes), sizeIndex);

  const float shownScale = std::min(o->uiScale, 1.0f);  // what the canvas makes of a larger one
  uiScaleChoices_ = uiScales();
  // Scales are compared with a small tolerance, since floats that print alike can differ in their
  // last bits and would give the same percentage twice. A scale of 0.75 matches none, is added and
  // sorts to index 3; one of 1.3 counts as 1 and needs no new entry.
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

// With no mapping stored the rows show the defaults, without saving them: that wheel is unset
// still matters to WheelBtn.
void OptionsPanel::showWheel() {
  const auto o = PlayerOptions::get();
  PlayerOptions::WheelMapping m = o->wheel.value_or(PlayerOptions::WheelMapping{});
  for (int control = 0; control < WheelControls; ++control) {
    const PlayerOptions::WheelAxis& a = controlOf(m, control);
    WheelRow& row = wheelRows[static_cast<std::size_t>(control)];
    row.axis->setIndex(a.axis + 1);
    row.invert->setIndex(a.invert ? 1 : 0);
    row.deadZone->setIndex(nearestOf(deadZones(), a.deadZone));
    row.range->setIndex(nearestOf(ranges(), a.range));
  }
}

// A value's position is its axis number, the numbering the set-up and the stored mapping share.
// With no axes the list is empty.
std::vector<float> OptionsPanel::wheelAxes() const {
  std::vector<float> axes;
  for (int i = 0; i < platform::WheelInput::axisCount(); ++i) axes.push_back(platform::WheelInput::axis(i));
  return axes;
}

void OptionsPanel::update() {
  // The set-up does not advance while its page is hidden, so axis movements made elsewhere cannot
  // be taken as answers.
  if (!wheelPanel || !wheelPanel->activeInHierarchy()) return;
  if (setup_.running()) {
    setup_.update(wheelAxes());
    // Asked again because the step just taken may have been the last. The block therefore runs
    // once per set-up: it saves the finished mapping and then refills the choosers, which still
    // show the values from before.
    if (!setup_.running()) {
      PlayerOptions changed = *PlayerOptions::get();
      changed.wheel = setup_.mapping();
      change(changed);
      showWheel();
    }
    // Written after the step, so the text belongs to the stage now reached, including the frame on
    // which the set-up ends.
    if (wheelStatus) wheelStatus->text = setup_.prompt();
  } else if (wheelStatus && !platform::WheelInput::joystick()) {
    wheelStatus->text = "No wheel found: plug one in (a wheel SDL sees as a joystick)";
  }
  // Each bar shows what its control asks now, through the settings shown.
  const auto o = PlayerOptions::get();
  PlayerOptions::WheelMapping m = o->wheel.value_or(PlayerOptions::WheelMapping{});
  for (int control = 0; control < WheelControls; ++control) {
    const PlayerOptions::WheelAxis& a = controlOf(m, control);
    const float raw = platform::WheelInput::axis(a.axis);
    // A control without an axis leaves its bar empty. Steering is shifted from -1..1 to 0..1, so a
    // centred wheel fills half the bar: (0 + 1) * 0.5 = 0.5. Pedal values are used as they come.
    const float value = a.axis < 0         ? 0.0f
                        : control == Steer ? (platform::WheelInput::steerFrom(raw, a) + 1.0f) * 0.5f
                                           : platform::WheelInput::pedalFrom(raw, a);
    if (Image* bar = wheelRows[static_cast<std::size_t>(control)].bar) bar->setFillAmount(value);
  }
}

// The key of each label must be an action the options hold for that device, as at() throws on an
// unknown one. No label may be null.
void OptionsPanel::fillBindings(const std::map<std::string, platform::Text*>& keys,
                                const std::map<std::string, platform::Text*>& pads) {
  const auto o = PlayerOptions::get();
  for (const auto& [action, label] : keys) label->text = bindingsText(Device::Keyboard, action, o->keys.at(action));
  for (const auto& [action, label] : pads) label->text = bindingsText(Device::Gamepad, action, o->gamepad.at(action));
}

// Saves the whole set of options and tells the caller whether that worked, so a caller with a
// success message can hold it back and leave the failure message standing. The binding labels are
// refilled in both cases, because Listen may have left "Press a key..." in one of them.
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
  // The labels are filled before the page is shown, since onEnable leaves them alone and they
  // could be out of date.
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

void OptionsPanel::WheelBtn() {
  menuSounds::click();
  say("");
  // The choosers are filled before the page appears, so it opens on the stored mapping.
  showWheel();
  refs::show(wheelPanel);
  // SDL can return no name for a joystick, hence the empty fallback. If the set-up starts right
  // after, its prompt replaces this text. With no wheel, update fills in the status on its next
  // run.
  if (SDL_Joystick* wheel = platform::WheelInput::joystick()) {
    if (wheelStatus)
      wheelStatus->text = fmt::format("Wheel: {}", SDL_JoystickName(wheel) ? SDL_JoystickName(wheel) : "");
    // A wheel never set up is set up first.
    if (!PlayerOptions::get()->wheel) WheelSetupBtn();
  }
}

void OptionsPanel::WheelBackBtn() {
  menuSounds::click();
  // Drops a set-up left halfway. Nothing of it has been saved, as update stores a mapping only at
  // the end; if it were kept, it would go on from the same stage when the page is next opened.
  setup_ = {};
  refs::hide(wheelPanel);
}

void OptionsPanel::WheelSetupBtn() {
  if (!platform::WheelInput::joystick()) {
    say("Plug a wheel in first");
    return;
  }
  const auto o = PlayerOptions::get();
  // The axis values at this moment are handed over as the starting state, together with the
  // mapping in force or the defaults. The stored mapping stays in use until the set-up has
  // finished.
  setup_.start(wheelAxes(), o->wheel.value_or(PlayerOptions::WheelMapping{}));
  if (wheelStatus) wheelStatus->text = setup_.prompt();
}

void OptionsPanel::Listen(Device device, const std::string& action) {
  // A second press while one capture is waiting is ignored, so the label and the callbacks of the
  // first stay a matching pair.
  if (!capture || capture->listening()) return;
  auto& labels = device == Device::Keyboard ? keyLabels : padLabels;
  // An action without a label can still be rebound; the note alone then tells the player what to
  // do.
  if (auto it = labels.find(action); it != labels.end()) {
    it->second->text = device == Device::Keyboard ? tr("Press a key...") : tr("Press a button...");
  }
  const Catalogue::Args named = {{"action", actionName(action)}};
  say(device == Device::Keyboard ? tr("{action}: press the new key; anything else or 5 seconds cancels", named)
                                 : tr("{action}: press the new pad button; anything else or 5 seconds cancels", named));
  // Both callbacks run after this method has returned, so the device and action are captured by
  // value; a reference to the action could be dangling by then.
  capture->listen(
      device,
      [this, device, action](const std::string& name) {
        PlayerOptions changed = *PlayerOptions::get();
        // Rebinding works on the copy and returns the action that had the name before, or an empty
        // string if there was none. Until the save succeeds the bindings in force are untouched.
        const std::string loser = changed.rebind(device, action, name);
        // By now change has given the reason in the note and refilled the labels, so nothing is
        // left to do.
        if (!change(changed)) return;
        const auto o = PlayerOptions::get();
        // Read from the options after the save, so the message tells what the other action has
        // now. If H moves from the horn to the camera, loser is the horn and its remaining
        // bindings are listed, or "-" when it has none.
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
        // Puts the real binding back in place of the "Press a key..." that Listen wrote into the
        // label.
        showBindings();
        say(tr("Nothing changed"));
      });
}

// Keys and pad buttons are replaced in a single save, so they succeed or fail together; the wheel
// mapping and the other options in the copy are carried over.
void OptionsPanel::RestoreDefaultControls() {
  menuSounds::click();
  PlayerOptions changed = *PlayerOptions::get();
  changed.keys = PlayerOptions::defaultKeys();
  changed.gamepad = PlayerOptions::defaultGamepad();
  if (change(changed)) say(tr("Default keys and buttons restored"));
}

// The widgets in wheelRows are not in this list, though connect and showWheel dereference their
// choosers unchecked. A new widget member needs its own line here to be seen by code that walks
// the list.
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
      .add("reduceMotion", reduceMotion)
      .add("pedalMode", pedalMode)
      .add("highContrastHud", highContrastHud)
      .add("rumble", rumble)
      .add("forceFeedback", forceFeedback)
      .add("wheelPanel", wheelPanel)
      .add("wheelStatus", wheelStatus)
      .add("capture", capture)
      .add("note", note);
}
