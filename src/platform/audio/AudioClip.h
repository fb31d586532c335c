#pragma once
#include <atomic>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// Mono 16-bit PCM made by the synthesizer at start-up. A long clip (a tune
// rendered once and kept) may stay in its file instead: `samples` is then
// empty and `file` holds them, after a header of `fileHeader` bytes.
class AudioClip {
 public:
  AudioClip() = default;
  AudioClip(const AudioClip& other)
      : name(other.name),
        sampleRate(other.sampleRate),
        samples(other.samples),
        unmadeFrames(other.unmadeFrames),
        file(other.file),
        fileHeader(other.fileHeader),
        made(other.made.load()) {}

  std::string name;
  int sampleRate = 44100;
  std::vector<short> samples;
  // The length of a clip whose samples are not in memory: not made (yet, or
  // at all: a run with nothing to hear), or kept in its file.
  std::size_t unmadeFrames = 0;
  std::filesystem::path file;
  std::size_t fileHeader = 0;
  // False while a worker is still making the samples; until then they are not to be read.
  std::atomic<bool> made{true};

  bool onDisk() const { return !file.empty(); }
  std::size_t frames() const {
    const bool counted = made.load(std::memory_order_acquire) && !samples.empty();
    return counted ? samples.size() : unmadeFrames;
  }
  float length() const { return static_cast<float>(frames()) / static_cast<float>(sampleRate); }
  // Up to `count` samples from `from` on, fewer at the end; from the file
  // for a clip on disk (silence, said once in the log, if it has gone).
  std::vector<short> read(std::size_t from, std::size_t count) const;
};

}  // namespace platform
