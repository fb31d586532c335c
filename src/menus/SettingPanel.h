#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneReferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

// The settings panel: sound and music switches (stored) and the touch
// steering mode (for this run only).
class SettingPanel : public platform::Behaviour {
 public:
  // The scene references it reads, each listed once: the scene check and
  // the tests walk this list.
  platform::SceneReferences references() const;

  platform::Image* musicOff = nullptr;  // shown while music is on
  platform::Image* soundOff = nullptr;  // shown while sound is on
  platform::Image* musicOn = nullptr;   // shown while music is off
  platform::Image* soundOn = nullptr;   // shown while sound is off
  platform::SceneObject* musicContainerMM = nullptr;
  // Tilt steers only by an accelerometer: without one its choice is
  // locked and the note says why.
  platform::Button* tiltChoice = nullptr;
  platform::SceneObject* noTiltNote = nullptr;

  void SoundOffBtn();
  void SoundOnBtn();
  void MusicOnBtn();
  void MusicOffBtn();
  // 0 buttons, 1 tilt, 2 steering wheel, 3 joystick; anything else, and
  // tilt with no accelerometer, is ignored.
  void SetMobileController(int index);

  void onEnable() override;
  void update() override;  // a pad with an accelerometer may come or go

 private:
  void showTilt();
  bool tiltShown_ = false;
};
