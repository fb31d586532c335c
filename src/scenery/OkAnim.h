#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

namespace platform {
class SceneObject;
}

// Pulses an OK button with two endless scale tweens a tenth of a second apart.
class OkAnim : public platform::Behaviour {
 public:
  static OkAnim* instance();

  platform::SceneObject* ok = nullptr;

  void onFirstFrame() override;
  // Started by the scene on the button it pulses.
  platform::Routine moveOk();
};
