/*
 * Fills the key and pad labels on each enable; Back hides the page's own object.
 */
#include "menus/ControlsList.h"

#include "menus/MenuSounds.h"
#include "menus/OptionsPanel.h"
#include "platform/ui/Text.h"

void ControlsList::onEnable() { OptionsPanel::fillBindings(keyLabels, padLabels); }

void ControlsList::ControlsHelpBackBtn() {
  menuSounds::click();
  refs::hide(&object());
}
