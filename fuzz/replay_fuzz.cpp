// Any bytes as a replay file: decoded, or refused with a message.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/app/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::Replay replay;
  std::string error;
  platform::Replay::decode(std::string(reinterpret_cast<const char*>(data), size), replay, error);
  return 0;
}
