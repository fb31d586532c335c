#pragma once
#include <string>

#include "platform/app/ReplayControls.h"
#include "platform/core/Behaviour.h"

namespace platform {

class Scene;
class Text;

// What a watcher sees over a replay: a "REPLAY" mark with the speed or
// "PAUSED" beside it, and a line telling the keys and the camera in use.
// Drawn above the game's HUD; takes no presses.
class ReplayOverlay : public Behaviour {
 public:
  // Builds the overlay into `scene`, following `controls`.
  static ReplayOverlay& build(Scene& scene, const ReplayControls& controls);
  // The mark's text: "REPLAY", "REPLAY ×2", "REPLAY  PAUSED".
  static std::string markText(const ReplayControls& controls);
  static std::string keysText(const ReplayControls& controls);

  void lateUpdate() override;

  const ReplayControls* controls = nullptr;
  Text* mark = nullptr;
  Text* keys = nullptr;
};

}  // namespace platform
