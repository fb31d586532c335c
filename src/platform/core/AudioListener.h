#pragma once

namespace platform {

// The global listener volume 0..1; the audio layer multiplies every source by it.
class AudioListener {
 public:
  static float volume();
  static void setVolume(float volume);
};

}  // namespace platform
