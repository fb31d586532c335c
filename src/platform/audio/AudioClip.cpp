/*
 * Copies a stretch of a clip's samples out of memory or out of its file, so a caller need not know
 * which holds them.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <fstream>
#include <mutex>

#include "platform/core/Log.h"

namespace platform {

std::vector<short> AudioClip::read(std::size_t from, std::size_t count) const {
  if (!onDisk()) {
    const std::size_t end = std::min(samples.size(), from + count);
    if (from >= end) return {};
    return {samples.begin() + static_cast<std::ptrdiff_t>(from), samples.begin() + static_cast<std::ptrdiff_t>(end)};
  }
  const std::size_t n = frames();
  // Asking for 20 from 90 in a clip of 100 frames gives 10.
  std::vector<short> out(from < n ? std::min(count, n - from) : 0);
  std::ifstream in(file, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(fileHeader + from * sizeof(short)));
  if (!in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size() * sizeof(short)))) {
    static std::once_flag said;
    std::call_once(said, [this] { Log::line("Audio: {} is gone from {}; it plays silent", name, file.string()); });
    // Silence keeps the full length, as queuePiece would take an empty part for the sound's end.
    std::fill(out.begin(), out.end(), short{0});
  }
  return out;
}

}  // namespace platform
