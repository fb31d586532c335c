#pragma once
#include <memory>

#include "art/Surfaces.h"

namespace platform {
class Sprite;
}

// The pictures of the world's surfaces, painted in code at start-up on the
// worker pool at the texture detail of the graphics quality in force. Each
// is in colour (materials showing them stay white, or tint them) and tiles
// seamlessly; the world-projected ones have row 0 at the bottom (v runs up
// the wall). Headless runs paint nothing.
class Textures {
 public:
  // Starts painting every picture, once; later calls do nothing.
  static void prepare();
  // A surface's picture, waiting for its painting; empty when headless.
  static std::shared_ptr<const platform::Sprite> of(Surface surface);
  // A road ribbon's picture: u across (kerb stones at both edges), v along
  // the road (one dash of the centre line per repeat), asphalt between.
  static std::shared_ptr<const platform::Sprite> road();
};
