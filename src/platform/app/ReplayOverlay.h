#pragma once
#include <functional>
#include <string>

#include "platform/app/ReplayControls.h"
#include "platform/core/Behaviour.h"

namespace platform {

class Scene;
class Text;

// What a watcher sees over a replay: a "REPLAY" mark with the speed or
// "PAUSED" beside it, a line telling the keys and the camera in use, and a
// BACK button (`LeaveReplayBtn`), the one press it takes: a watcher's own,
// which no replay records. Drawn above the game's HUD.
class ReplayOverlay : public Behaviour {
 public:
  static constexpr const char* kName = "ReplayOverlay";
  // Builds the overlay into `scene`, following `controls`; BACK calls `leave`.
  static ReplayOverlay& build(Scene& scene, const ReplayControls& controls, std::function<void()> leave);
  // The mark's text: "REPLAY", "REPLAY ×2", "REPLAY  PAUSED".
  static std::string markText(const ReplayControls& controls);
  static std::string keysText(const ReplayControls& controls);

  void lateUpdate() override;

  const ReplayControls* controls = nullptr;
  Text* mark = nullptr;
  Text* keys = nullptr;
};

}  // namespace platform
