#pragma once
#include <memory>

#include "platform/prefs/PlayerOptions.h"
#include "platform/render/GraphicsQuality.h"

namespace platform {

class Window;

// Puts the player's options in force while the game runs: whenever the
// options change (the options screen saves them), what changed is applied at
// once — the window's fullscreen, size and vsync (when there is a window),
// the picture quality and the sound volumes. The command line's choices for
// the window stay until the player changes one of the window's options.
class OptionsApplier {
 public:
  // Takes the options in force now as already applied.
  explicit OptionsApplier(Window* window);

  // Once a frame.
  void apply();

  static Quality renderQuality(PlayerOptions::Quality quality);

 private:
  Window* window_;
  std::shared_ptr<const PlayerOptions> applied_;
};

}  // namespace platform
