#pragma once
#include <vector>

#include "platform/core/Behaviour.h"

namespace platform {
class SceneObject;
}

// Lowers the music while one of the scene's dialogs or a full-screen advert
// is up, so what they say (and the outcome fanfares) is heard over it.
class MusicDucking : public platform::Behaviour {
 public:
  std::vector<platform::SceneObject*> dialogs;

  void update() override;
  void onDisable() override;
};
