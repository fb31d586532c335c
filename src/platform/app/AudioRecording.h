#pragma once
#include <cstdint>
#include <string>

#include "platform/audio/WavWriter.h"

namespace platform {

class AudioSystem;

// --record-audio: the sound system mixes into memory (OpenAL's loopback
// device) in step with the game's clock, and every mixed frame goes into a
// WAV file — and, in a window, on to the speakers, so what is heard and
// what is recorded are one mix.
class AudioRecording {
 public:
  AudioRecording() = default;
  ~AudioRecording();
  AudioRecording(const AudioRecording&) = delete;
  AudioRecording& operator=(const AudioRecording&) = delete;

  // Installs the mixing sound system; false (with `error`) when the file or
  // the mixer cannot be had.
  bool start(const std::string& path, bool toSpeakers, std::string& error);
  // After each frame: mixes the frame's `seconds` of sound.
  void afterFrame(double seconds);

 private:
  void placeEarWithoutRenderer();

  AudioSystem* audio_ = nullptr;
  WavWriter wav_;
  double seconds_ = 0.0;
  std::uint64_t mixed_ = 0;
  std::uint32_t speakers_ = 0;  // SDL audio device; 0 none
};

}  // namespace platform
