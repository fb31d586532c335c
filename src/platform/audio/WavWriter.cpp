/*
 * Streams float samples to disk as 16-bit stereo WAV. open() writes a 44-byte header whose two
 * size fields are placeholders, write() converts and appends samples while counting frames, and
 * close() turns that count into byte sizes and seeks back to patch them. With no file open,
 * write() and close() do nothing, so the destructor can call close() a second time.
 */
#include "platform/audio/WavWriter.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

namespace platform {
namespace {
constexpr int kChannels = 2;
constexpr int kBytesPerSample = 2;

// Shifting out the low byte first makes the file little-endian whatever the host's byte order.
void put32(std::ofstream& f, std::uint32_t v) {
  const char b[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char((v >> 24) & 0xff)};
  f.write(b, 4);
}
void put16(std::ofstream& f, std::uint16_t v) {
  const char b[2] = {char(v & 0xff), char((v >> 8) & 0xff)};
  f.write(b, 2);
}
}  // namespace

WavWriter::~WavWriter() { close(); }

bool WavWriter::open(const std::string& path, int sampleRate, std::string& error) {
  file_.open(path, std::ios::binary | std::ios::trunc);
  if (!file_) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  frames_ = 0;
  file_.write("RIFF", 4);
  put32(file_, 36);
  file_.write("WAVEfmt ", 8);
  put32(file_, 16);
  put16(file_, 1);  // PCM
  put16(file_, kChannels);
  put32(file_, static_cast<std::uint32_t>(sampleRate));
  put32(file_, static_cast<std::uint32_t>(sampleRate * kChannels * kBytesPerSample));
  put16(file_, kChannels * kBytesPerSample);
  put16(file_, 8 * kBytesPerSample);
  file_.write("data", 4);
  put32(file_, 0);
  return static_cast<bool>(file_);
}

void WavWriter::write(const float* interleaved, std::size_t frames) {
  if (!file_.is_open() || frames == 0) return;
  std::vector<char> bytes(frames * kChannels * kBytesPerSample);
  for (std::size_t i = 0; i < frames * kChannels; ++i) {
    // Clamping comes first because a louder sample would not fit 16 bits: 1.7 becomes 32767 and
    // -1.0 becomes -32767.
    const auto v = static_cast<std::int16_t>(std::lround(std::clamp(interleaved[i], -1.0f, 1.0f) * 32767.0f));
    bytes[2 * i] = static_cast<char>(v & 0xff);
    bytes[2 * i + 1] = static_cast<char>((v >> 8) & 0xff);
  }
  file_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  frames_ += frames;
}

void WavWriter::close() {
  if (!file_.is_open()) return;
  // A WAV file's sizes are 32-bit; a longer recording keeps its first 4 GB readable.
  const std::uint64_t data = std::min<std::uint64_t>(frames_ * kChannels * kBytesPerSample, 0xffffffffu - 36u);
  // Offsets 4 and 40 are the size fields open() wrote as 36 and 0; the first also counts the 36
  // header bytes that follow it.
  file_.seekp(4);
  put32(file_, static_cast<std::uint32_t>(36 + data));
  file_.seekp(40);
  put32(file_, static_cast<std::uint32_t>(data));
  file_.close();
}

}  // namespace platform
