// Any text as a level file: the loader reports what is wrong and never crashes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "scenes/LevelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (int mode : {0, 1}) LevelFile::parse(text, "fuzz.json", mode, 1);
  return 0;
}
