// Any text as a level file: the loader reports what is wrong and never crashes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "levels/LevelLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (int mode : {0, 1}) LevelLibrary::parse(text, "fuzz.json", mode);
  return 0;
}
