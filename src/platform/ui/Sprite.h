#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A picture made in code: RGBA8 pixels, row 0 at the top.
class Sprite {
 public:
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

}  // namespace platform
