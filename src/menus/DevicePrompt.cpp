/*
 * Rewrites a label on enable and on every update() to name the control of the device used last.
 * controlName() looks the action up in the player's bindings, and textFor() falls back to the
 * touch text when that gives nothing. While the mouse is in use its own text, if set, goes before
 * both.
 */
#include "menus/DevicePrompt.h"

#include "menus/OptionsPanel.h"
#include "platform/prefs/PlayerOptions.h"
#include "platform/ui/Catalogue.h"
#include "platform/ui/Text.h"

using platform::InputDevice;
using platform::PlayerOptions;

namespace {
// SDL names keys by their function; the caps on a keyboard say these.
std::string keyCap(const std::string& name) {
  if (name == "Return") return "Enter";
  if (name == "Escape") return "Esc";
  return name;
}
}  // namespace

std::string DevicePrompt::controlName(InputDevice device, const std::string& action) {
  if (device == InputDevice::Touch) return "";
  const auto options = PlayerOptions::get();
  const bool keyboard = device == InputDevice::Keyboard;
  const auto& bindings = keyboard ? options->keys : options->gamepad;
  const auto it = bindings.find(action);
  // An action with no entry and one with an empty list both count as unbound.
  if (it == bindings.end() || it->second.empty()) return "";
  const std::string& first = it->second.front();
  return keyboard ? keyCap(first) : OptionsPanel::bindingName(PlayerOptions::Device::Gamepad, first);
}

std::string DevicePrompt::textFor(InputDevice device, const std::string& action, const std::string& touchText) {
  const std::string control = controlName(device, action);
  return control.empty() ? touchText : platform::tr("Press {control}", {{"control", control}});
}

void DevicePrompt::onEnable() { update(); }

void DevicePrompt::update() {
  if (!label) return;
  label->text = platform::Input::mouseInUse() && !mouseText.empty()
                    ? mouseText
                    : textFor(platform::Input::lastDevice(), action, touchText);
}
