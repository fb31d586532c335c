// Any bytes as a replay's inputs, in a file around them with the right
// sizes, compression and checksum: the checksum would otherwise turn away
// nearly every input before the decoder sees it.
#include <fmt/format.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/app/Replay.h"

namespace {
// The header of a run as the game writes it, up to its inputs line.
const std::string& header() {
  static const std::string top = [] {
    platform::Replay r;
    r.version = "1.0.0";
    r.levelHash = "0123456789abcdef";
    r.store = {{"Coins", true, 120, ""}};
    const std::string file = r.encode();
    return file.substr(0, file.find("\ninputs ") + 1);
  }();
  return top;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& top = header();
  uLongf packedSize = compressBound(size);
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, data, size, Z_BEST_SPEED) != Z_OK) return 0;
  packed.resize(packedSize);
  const auto sum = crc32(crc32(0L, reinterpret_cast<const Bytef*>(top.data()), static_cast<uInt>(top.size())), data,
                         static_cast<uInt>(size));
  platform::Replay replay;
  std::string error;
  platform::Replay::decode(top + fmt::format("inputs {} {} {:08x}\n", packed.size(), size, sum) + packed, replay,
                           error);
  return 0;
}
