#pragma once
#include <cstdint>
#include <functional>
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
  // Set instead of `rgba` for a picture held for the run that can be
  // painted again (the world's surfaces), so that only the renderer's copy
  // of its pixels is kept: gives them, each time a renderer uploads it.
  std::function<std::vector<std::uint8_t>()> paint;
  // Above 0, a nine-slice picture for an unfilled image of any size: this
  // many pixels of each edge are drawn as painted, the middle row and column
  // stretched (so a large panel costs the pixels of a small one).
  int slice = 0;
};

}  // namespace platform
