#pragma once
#include <string>

#include "levels/Level.h"

namespace platform {
class SceneObject;
}

// A bridge deck carrying the route over a river: a slab on a ramp at each
// end with a rail along each side, all of it solid for the bus.
class Bridge {
 public:
  // `deck`: the deck's pose on the route, its width, height and length
  // (ramps included).
  static platform::SceneObject& build(const std::string& name, platform::SceneObject* parent, const Level::Area& deck);
};
