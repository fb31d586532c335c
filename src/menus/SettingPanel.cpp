/*
 * Keeps the settings panel in step with the stored sound and music switches and with the
 * accelerometer. A stored 1 means off and any other value means on, so the buttons that turn
 * something off write 1 and then swap the images themselves. The tilt choice isn't stored here:
 * showTilt draws it from the sensor and tiltShown_ remembers what was drawn.
 */
#include "menus/SettingPanel.h"

#include "gameplay/PlayerPrefsHandler.h"
#include "gameplay/SceneRefs.h"
#include "platform/core/Input.h"
#include "platform/input/SteeringMode.h"

void SettingPanel::onEnable() {
  const bool musicOnNow = PlayerPrefsHandler::MusicOnOff() != 1;
  refs::setShown(musicContainerMM, musicOnNow);
  refs::setShown(musicOff, musicOnNow);
  refs::setShown(soundOff, PlayerPrefsHandler::SoundOnOff() != 1);
  showTilt();
}

void SettingPanel::update() {
  // Redraws only when the sensor's presence differs from what was last drawn.
  if (tiltShown_ != platform::Input::hasAccelerometer()) showTilt();
}

void SettingPanel::showTilt() {
  tiltShown_ = platform::Input::hasAccelerometer();
  if (tiltChoice) tiltChoice->interactable = tiltShown_;
  refs::setShown(noTiltNote, !tiltShown_);
}

void SettingPanel::SoundOffBtn() {
  PlayerPrefsHandler::SoundOnOff(1);
  refs::hide(soundOff);
  refs::show(soundOn);
}

void SettingPanel::SoundOnBtn() {
  PlayerPrefsHandler::SoundOnOff(0);
  refs::show(soundOff);
  refs::hide(soundOn);
}

void SettingPanel::MusicOnBtn() {
  PlayerPrefsHandler::MusicOnOff(0);
  refs::show(musicContainerMM);
  refs::show(musicOff);
  refs::hide(musicOn);
}

void SettingPanel::MusicOffBtn() {
  PlayerPrefsHandler::MusicOnOff(1);
  refs::hide(musicContainerMM);
  refs::hide(musicOff);
  refs::show(musicOn);
}

void SettingPanel::SetMobileController(int index) {
  // Asks the sensor afresh instead of trusting tiltShown_, which may lag until the next update.
  if (index == platform::SteeringMode::kTilt && !platform::Input::hasAccelerometer()) return;
  platform::SteeringMode::set(index);
}

platform::SceneReferences SettingPanel::references() const {
  return platform::SceneReferences("SettingPanel")
      .add("musicOff", musicOff)
      .add("soundOff", soundOff)
      .add("musicOn", musicOn)
      .add("soundOn", soundOn)
      .add("musicContainerMM", musicContainerMM)
      .add("tiltChoice", tiltChoice)
      .add("noTiltNote", noTiltNote);
}
