#include "menus/ControlsList.h"

#include "menus/MenuSounds.h"
#include "menus/OptionsPanel.h"
#include "platform/prefs/PlayerOptions.h"
#include "platform/ui/Text.h"

using platform::PlayerOptions;

void ControlsList::onEnable() {
  const auto o = PlayerOptions::get();
  for (const auto& [action, label] : keyLabels) {
    label->text = OptionsPanel::bindingsText(PlayerOptions::Device::Keyboard, action, o->keys.at(action));
  }
  for (const auto& [action, label] : padLabels) {
    label->text = OptionsPanel::bindingsText(PlayerOptions::Device::Gamepad, action, o->gamepad.at(action));
  }
}

void ControlsList::ControlsHelpBackBtn() {
  menuSounds::click();
  refs::hide(&object());
}
