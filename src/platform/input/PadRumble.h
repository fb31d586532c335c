#pragma once
#include <cstdint>
#include <vector>

struct _SDL_GameController;

namespace platform {

// The pads' rumble motors, through SDL_GameControllerRumble: every pad the
// window opened rumbles at once, at the strength of the options' `rumble`
// (0 turns it off). Without a pad (headless, tests) nothing happens.
class PadRumble {
 public:
  static void attach(_SDL_GameController* pad);
  static void detach(_SDL_GameController* pad);
  static const std::vector<_SDL_GameController*>& pads();

  // The low- and high-frequency motors, 0..1 each, for `milliseconds`; a
  // later call replaces what is playing, as SDL does.
  static void play(float low, float high, std::uint32_t milliseconds);
};

}  // namespace platform
