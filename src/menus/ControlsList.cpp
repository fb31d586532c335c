#include "menus/ControlsList.h"

#include "menus/MenuSounds.h"
#include "menus/OptionsPanel.h"
#include "platform/prefs/PlayerOptions.h"
#include "platform/ui/Text.h"

using platform::PlayerOptions;

namespace {
// The pad also drives with its sticks and triggers, which are not rebound.
std::string padAxis(const std::string& action) {
  static const std::map<std::string, std::string> axes = {{"throttle", "RT"},           {"brake", "LT"},
                                                          {"steer-left", "Left stick"}, {"steer-right", "Left stick"},
                                                          {"look-left", "Right stick"}, {"look-right", "Right stick"}};
  const auto it = axes.find(action);
  return it == axes.end() ? "" : it->second;
}
}  // namespace

std::string ControlsList::padText(const std::vector<std::string>& bound, const std::string& action) {
  const std::string axis = padAxis(action);
  if (axis.empty()) return OptionsPanel::bindingsText(PlayerOptions::Device::Gamepad, bound);
  return bound.empty() ? axis : OptionsPanel::bindingsText(PlayerOptions::Device::Gamepad, bound) + ", " + axis;
}

void ControlsList::onEnable() {
  const auto o = PlayerOptions::get();
  for (const auto& [action, label] : keyLabels) {
    label->text = OptionsPanel::bindingsText(PlayerOptions::Device::Keyboard, o->keys.at(action));
  }
  for (const auto& [action, label] : padLabels) label->text = padText(o->gamepad.at(action), action);
}

void ControlsList::ControlsHelpBackBtn() {
  menuSounds::click();
  refs::hide(&object());
}
