#pragma once
#include <cstdint>
#include <fstream>
#include <string>

namespace platform {

// Writes interleaved stereo float frames as a 16-bit PCM WAV file. The
// header's sizes are filled in by close() (or the destructor), so a file
// grows while the run goes on and is valid once closed.
class WavWriter {
 public:
  WavWriter() = default;
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // False (with `error` saying why) when the file cannot be made.
  bool open(const std::string& path, int sampleRate, std::string& error);
  void write(const float* interleaved, std::size_t frames);
  void close();
  std::uint64_t frames() const { return frames_; }

 private:
  std::ofstream file_;
  std::uint64_t frames_ = 0;
};

}  // namespace platform
