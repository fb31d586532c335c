#pragma once
#include <string>
#include <vector>

namespace platform {

// Mono 16-bit PCM made by the synthesizer at start-up.
class AudioClip {
 public:
  std::string name;
  int sampleRate = 44100;
  std::vector<short> samples;
  float length() const { return samples.empty() ? 0.0f : static_cast<float>(samples.size()) / sampleRate; }
};

}  // namespace platform
