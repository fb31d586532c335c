/*
 * Stores the mode the moment it is picked, marks it with an outline and reveals Play, which swaps
 * the mode panel for the level panel through MainMenuHandler.
 */
#include "menus/ModeSelectionHandler.h"

#include "gameplay/PlayerPrefsHandler.h"
#include "menus/MainMenuHandler.h"
#include "menus/MenuSounds.h"

void ModeSelectionHandler::SelectedMode(int modeNo) {
  PlayerPrefsHandler::SelectedMode(modeNo);
  refs::show(playBtn);
  // Any other number is still stored and shows Play, but the outlines stay as they were and no
  // click sounds.
  if (modeNo == 1) {
    refs::hide(cityOutline);
    refs::show(offroadOutline);
    menuSounds::click();
  } else if (modeNo == 0) {
    refs::show(cityOutline);
    refs::hide(offroadOutline);
    menuSounds::click();
  }
}

void ModeSelectionHandler::PlayBtn() {
  MainMenuHandler* menu = MainMenuHandler::instance();
  refs::show(menu->levelSelectionPanel);
  refs::hide(menu->modeSelectionPanel);
}

platform::SceneReferences ModeSelectionHandler::references() const {
  return platform::SceneReferences("ModeSelectionHandler")
      .add("playBtn", playBtn)
      .add("cityOutline", cityOutline)
      .add("offroadOutline", offroadOutline);
}
