#pragma once
#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// Mono 16-bit PCM made by the synthesizer at start-up.
class AudioClip {
 public:
  AudioClip() = default;
  AudioClip(const AudioClip& other)
      : name(other.name),
        sampleRate(other.sampleRate),
        samples(other.samples),
        unmadeFrames(other.unmadeFrames),
        made(other.made.load()) {}

  std::string name;
  int sampleRate = 44100;
  std::vector<short> samples;
  // The length of a clip whose samples are not made (yet, or at all: a run with nothing to hear).
  std::size_t unmadeFrames = 0;
  // False while a worker is still making the samples; until then they are not to be read.
  std::atomic<bool> made{true};

  float length() const {
    const bool counted = made.load(std::memory_order_acquire) && !samples.empty();
    return static_cast<float>(counted ? samples.size() : unmadeFrames) / static_cast<float>(sampleRate);
  }
};

}  // namespace platform
