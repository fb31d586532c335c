#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// Mono 16-bit PCM made by the synthesizer at start-up.
class AudioClip {
 public:
  std::string name;
  int sampleRate = 44100;
  std::vector<short> samples;
  // The length of a clip whose samples were never made, in a run with nothing to hear.
  std::size_t unmadeFrames = 0;
  float length() const {
    return static_cast<float>(samples.empty() ? unmadeFrames : samples.size()) / static_cast<float>(sampleRate);
  }
};

}  // namespace platform
