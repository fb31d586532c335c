/*
 * Tells the player about one control at a time until it has been used or shown for long enough.
 * update runs the cycle: it picks the first unseen hint whose phase is on and which has a text for
 * the device in use, shows its panel, and retires it through markSeen, which also stores it. The
 * panels, the texts and seen_ share the index of hints(), so they must stay in the same order.
 * onFirstFrame has to size seen_ before update reads it.
 */
#include "gameplay/ControlHints.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "gameplay/UiObjectController.h"
#include "menus/DevicePrompt.h"
#include "menus/MenuSounds.h"
#include "platform/core/InputTape.h"
#include "platform/core/Time.h"
#include "platform/input/DriveInput.h"
#include "platform/input/Joystick.h"
#include "platform/input/SteeringMode.h"
#include "platform/input/TouchAxes.h"
#include "platform/prefs/InputBindings.h"
#include "platform/prefs/PlayerOptions.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Catalogue.h"
#include "platform/ui/Text.h"

using platform::tr;

using platform::Input;
using platform::InputDevice;

namespace {
// The stored value is a comma-separated list of ids, not positions, so reordering the hints keeps
// what was already seen.
constexpr const char* kSeenKey = "HintsSeen";
constexpr float kUsed = 0.2f;  // a stick, trigger or axis moved this far is in use

std::string key(const char* action) { return DevicePrompt::controlName(InputDevice::Keyboard, action); }
std::string pad(const char* action) { return DevicePrompt::controlName(InputDevice::Gamepad, action); }

std::string touchSteer() {
  switch (platform::SteeringMode::current()) {
    case platform::SteeringMode::kTilt: return tr("Steer: tilt the screen");
    case platform::SteeringMode::kWheel: return tr("Steer: turn the wheel");
    case platform::SteeringMode::kJoystick: return tr("Steer: the stick at the left");
    default: return tr("Steer: the arrows at the left");
  }
}
}  // namespace

// The order here is the order of telling. A new id also needs a branch in text, or it is never
// shown, and one in used, or only the time limit retires it.
const std::vector<ControlHints::Hint>& ControlHints::hints() {
  static const std::vector<Hint> all = {
      {"walk", Phase::OnFoot},          {"look", Phase::OnFoot},    {"throttle", Phase::Driving},
      {"brake", Phase::Driving},        {"steer", Phase::Driving},  {"handbrake", Phase::Driving},
      {"horn", Phase::Driving},         {"camera", Phase::Driving}, {"pause", Phase::Driving},
      {"back-to-road", Phase::Driving},
  };
  return all;
}

// An empty result means there is nothing to tell on this device; update then passes the hint over
// without marking it seen.
std::string ControlHints::text(const std::string& id, InputDevice device) {
  const bool keys = device == InputDevice::Keyboard, touch = device == InputDevice::Touch;
  // Anything but the keyboard gets the pad's text, so touch has to be dealt with before this is
  // asked.
  const auto either = [&](const std::string& keyText, const std::string& padText) { return keys ? keyText : padText; };
  if (id == "walk") {
    if (touch) return tr("Walk: drag the stick at the bottom left");
    return either(tr("Walk: {keys}, run: hold {run}", {{"keys", key("throttle") + " " + key("steer-left") + " " +
                                                                    key("brake") + " " + key("steer-right")},
                                                       {"run", key("run")}}),
                  tr("Walk: left stick, run: push it all the way or click it"));
  }
  if (id == "look") {
    if (touch) return tr("Look around: drag anywhere else");
    return either(tr("Look around: {keys}", {{"keys", key("look-left") + " / " + key("look-right")}}),
                  tr("Look around: right stick"));
  }
  if (id == "throttle") {
    return touch
               ? tr("Throttle: hold GO")
               : either(tr("Throttle: {keys}", {{"keys", key("throttle")}}), tr("Throttle: {keys}", {{"keys", "RT"}}));
  }
  if (id == "brake") {
    return touch ? tr("Brake, and reverse once stopped: hold BRAKE")
                 : tr("Brake, and reverse once stopped: {keys}", {{"keys", either(key("brake"), "LT")}});
  }
  if (id == "steer") {
    if (touch) return touchSteer();
    return either(tr("Steer: {keys}", {{"keys", key("steer-left") + " / " + key("steer-right")}}),
                  tr("Steer: left stick"));
  }
  // The touch controls have none.
  if (id == "handbrake")
    return touch ? "" : tr("Handbrake: {keys}", {{"keys", keys ? key("handbrake") : pad("handbrake")}});
  if (id == "horn") {
    // On touch, or when the action has no binding on the device, the fixed word takes the place of
    // the key's name. The camera, back-to-road and pause hints below work the same way.
    const std::string bound = keys ? key("horn") : pad("horn");
    return tr("Horn: {keys}", {{"keys", touch || bound.empty() ? tr("HORN") : bound}});
  }
  if (id == "camera") {
    const std::string bound = keys ? key("camera") : pad("camera");
    return tr("Camera view: {keys}", {{"keys", touch || bound.empty() ? tr("VIEW") : bound}});
  }
  if (id == "back-to-road") {
    const std::string bound = keys ? key("back-to-road") : pad("back-to-road");
    return tr("Back to the road: {keys}", {{"keys", touch || bound.empty() ? tr("BACK TO ROAD") : bound}});
  }
  if (id == "pause") {
    const std::string bound = keys ? key("pause") : pad("pause");
    return tr("Pause: {keys}", {{"keys", touch || bound.empty() ? tr("the II button") : bound}});
  }
  return "";
}

// Touch wins for as long as its controls are shown, whatever device was used last. Every other
// device but the pad counts as the keyboard.
InputDevice ControlHints::deviceInUse() {
  if (Input::touchControlsShown()) return InputDevice::Touch;
  return Input::lastDevice() == InputDevice::Gamepad ? InputDevice::Gamepad : InputDevice::Keyboard;
}

void ControlHints::onFirstFrame() {
  const auto& all = hints();
  seen_.assign(all.size(), false);
  std::stringstream stored(platform::PreferenceStore::getString(kSeenKey));
  // For example, "walk,horn" sets entries 0 and 6. An id no longer in the list matches nothing and
  // is ignored, and the "or" keeps what earlier ids have set.
  for (std::string id; std::getline(stored, id, ',');) {
    for (std::size_t i = 0; i < all.size(); ++i) seen_[i] = seen_[i] || id == all[i].id;
  }
  enabled_ = platform::PlayerOptions::get()->hints && platform::InputTape::mode() != platform::InputTape::Mode::Playing;
  for (platform::SceneObject* panel : panels) panel->setActive(false);
}

// The walking stick's panel decides between the two phases, so they are never on together. Both
// can be off: on foot with the objective panel open, neither is.
bool ControlHints::phaseOn(Phase phase) const {
  if (!ui) return false;
  const bool onFoot = ui->leftJoyStickPanel && ui->leftJoyStickPanel->activeInHierarchy();
  if (phase == Phase::OnFoot) return onFoot && !(ui->objectivePanel && ui->objectivePanel->activeInHierarchy());
  return !onFoot && ui->gamePlayControlsPanel && ui->gamePlayControlsPanel->activeInHierarchy();
}

// Read past the replay tape: watching must not add readings to a run.
bool ControlHints::used(const Hint& hint) const {
  using platform::InputBindings;
  const std::string id = hint.id;
  // The keys and the pad walk at a fraction of the stick's reach.
  if (id == "walk") return walkStick && glm::length(walkStick->liveValue()) > 0.05f;
  if (id == "look") {
    return std::abs(platform::TouchAxes::get("Horizontal")) > kUsed ||
           std::abs(platform::TouchAxes::get("Vertical")) > kUsed;
  }
  const platform::DriveInput drive = platform::DriveInput::untaped();
  if (id == "throttle") return drive.throttle > kUsed;
  if (id == "brake") return drive.brake > kUsed;
  if (id == "steer") return std::abs(drive.steer) > kUsed;
  if (id == "handbrake") return drive.handbrake;
  if (id == "horn") return InputBindings::held("horn") || (hornButton && hornButton->pressed());
  if (id == "camera") return InputBindings::held("camera") || (cameraButton && cameraButton->pressed());
  // The pause counts as used while its panel is open, not when a key is pressed, so opening it by
  // any means will do.
  if (id == "pause") return ui && ui->levelPausePanel && ui->levelPausePanel->activeInHierarchy();
  if (id == "back-to-road") return InputBindings::held("back-to-road");
  return false;
}

void ControlHints::markSeen(std::size_t index) {
  // The whole list is written again from seen_, with a comma only between ids: entries 0 and 6
  // give "walk,horn".
  seen_[index] = true;
  std::string stored;
  for (std::size_t i = 0; i < seen_.size(); ++i) {
    if (seen_[i]) stored += (stored.empty() ? "" : ",") + std::string(hints()[i].id);
  }
  platform::PreferenceStore::setString(kSeenKey, stored);
}

// Hides the panel now up, if any, and restarts the display time; -1 leaves nothing showing. It
// marks nothing as seen, so callers do that first where it is due.
void ControlHints::show(int index) {
  if (current_ >= 0) panels[static_cast<std::size_t>(current_)]->setActive(false);
  current_ = index;
  shownFor_ = 0.0;
  if (index < 0) return;
  panels[static_cast<std::size_t>(index)]->setActive(true);
}

void ControlHints::update() {
  // There must be one panel for each hint, or nothing is told at all. The texts are indexed the
  // same way without a check, so they must be as many.
  if (!enabled_ || panels.size() != hints().size()) return;
  const auto& all = hints();
  if (platform::Time::scale() != 1.0f) {
    // Under a dialog or the pause: nothing is told, but the pause is used here.
    if (current_ >= 0) {
      const auto i = static_cast<std::size_t>(current_);
      // Only the panel goes: current_ and shownFor_ are kept, so an unused hint returns with the
      // time it had left once the scale is 1 again.
      panels[i]->setActive(false);
      if (used(all[i])) {
        markSeen(i);
        show(-1);
      }
    }
    return;
  }
  const double dt = platform::Time::unscaledDeltaTime();
  if (current_ >= 0) {
    const auto i = static_cast<std::size_t>(current_);
    const std::string line = text(all[i].id, deviceInUse());
    if (line.empty()) {  // nothing to tell on this device: told when there is
      show(-1);
      return;
    }
    // A hint whose phase goes off is hidden but stays current, and its display time stands still
    // until the phase is back.
    panels[i]->setActive(phaseOn(all[i].phase));
    if (!panels[i]->activeSelf()) return;
    texts[i]->text = line;
    shownFor_ += dt;
    if (used(all[i]) || shownFor_ >= kShownFor) {
      markSeen(i);
      show(-1);
      // The pause between hints starts only here, after one was used or ran out. One dropped for
      // want of a text leaves no gap behind it.
      gapLeft_ = kGap;
    }
    return;
  }
  // The gap runs down only while no hint is up and time runs at normal speed.
  gapLeft_ = std::max(0.0, gapLeft_ - dt);
  for (std::size_t i = 0; i < all.size(); ++i) {
    // The scan starts from the top every frame, so an earlier hint whose phase comes on goes
    // before later ones still waiting.
    if (seen_[i] || !phaseOn(all[i].phase) || text(all[i].id, deviceInUse()).empty()) continue;
    // A control already found needs no telling.
    if (used(all[i])) {
      // This comes before the gap check, so a control tried during the gap can be ticked off
      // without ever being told. The scan goes on to the next hint in the same frame.
      markSeen(i);
      continue;
    }
    if (gapLeft_ > 0.0) return;
    show(static_cast<int>(i));
    texts[i]->text = text(all[i].id, deviceInUse());
    return;
  }
}

void ControlHints::HintsBtn() {
  menuSounds::click();
  // This turns the hints on for this run even where the player's option had them off; only a
  // playing tape still keeps them silent.
  enabled_ = platform::InputTape::mode() != platform::InputTape::Mode::Playing;
  show(-1);
  seen_.assign(hints().size(), false);
  // The store is cleared along with seen_, or the old list would be read back at the next first
  // frame.
  platform::PreferenceStore::setString(kSeenKey, "");
}
