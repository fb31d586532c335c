#pragma once
#include <vector>

#include "levels/Level.h"

namespace platform {
class SceneObject;
}

// The street lamps of a city at night: a pole at the kerb with an arm over
// the road, a glowing head and a lamp that lights the road below. Looks
// only, like the rest of the scenery: no collider, so a window run drives
// exactly as a headless one.
class StreetLamps {
 public:
  static constexpr float kSpacing = 32.0f;   // metres along a road between lamps on one side
  static constexpr float kKerbGap = 1.2f;    // metres from the road's edge to the pole
  static constexpr float kClearance = 9.0f;  // metres kept from bays and waiting passengers

  // Where the poles stand, alternating sides along the route and every
  // road, facing the road; never on a road, in a building, in water, a
  // failure zone, a ford or a loading yard, on a bridge, nor by a bay or a
  // waiting passenger.
  static std::vector<Level::Pose> places(const Level& level);
  // The lamps at places(level), under a "StreetLamps" object in `container`.
  static void build(const Level& level, platform::SceneObject& container);
};
