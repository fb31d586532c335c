#pragma once
#include "levels/Level.h"

namespace platform {
class SceneObject;
}

// The island in the middle of each roundabout: a lawn raised to the ring's
// kerb, with a monument on a plinth that the bus cannot drive through.
class RoundaboutIslands {
 public:
  static void build(const Level& level, platform::SceneObject& container);
};
