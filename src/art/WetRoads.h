#pragma once

namespace platform {
class Scene;
}

// Rain on the paved ground: roads, kerbs and pavements darker and glossy,
// showing the sky; dirt tracks darker and duller-glossy. Swaps a wet copy of
// each such material into the scene's renderers, so the shared dry ones are
// left as they were for the next level.
class WetRoads {
 public:
  static void apply(const platform::Scene& scene);
};
