// Any text as a scenario script: the checker accepts it or names the line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::Script script;
  std::string error;
  platform::Script::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.scn", script, error);
  return 0;
}
