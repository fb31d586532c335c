#pragma once
#include <memory>
#include <string>

namespace platform {

class AudioClip;

// The bus engine as recorded-style loops: a six-cylinder diesel held at a
// few engine speeds, each once pulling (load) and once coasting. A player
// cross-fades the two layers either side of the engine's firing rate and
// bends their pitch the rest of the way, so the body resonances stay near
// where a real engine keeps them.
class EngineLayers {
 public:
  static constexpr int kCount = 4;
  // Firing pulses per second of layer `layer` (a 600 rpm idle fires 30 times a second).
  static float firingHz(int layer);
  static std::string clipName(int layer, bool load);
  // One second of the layer, joining end to start.
  static std::shared_ptr<AudioClip> make(int layer, bool load, float seconds);
  // The turbo's whistle, a loop at kWhineHz bent to follow the revs.
  static constexpr float kWhineHz = 1000.0f;
  static std::shared_ptr<AudioClip> whine(float seconds);
};

}  // namespace platform
