// Any bytes as a model file: read, or refused with a message.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/render/ModelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::ModelFile::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.glb");
  return 0;
}
