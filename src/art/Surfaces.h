#pragma once
#include <memory>

namespace platform {
class Material;
}

// The ground, walls and water of the world, one shared material each, so
// the scenery builders name what a surface is and the look is decided here.
// Textures are projected in world space (top-down on ground, along the wall
// on facades): meshes need no uv of their own.
enum class Surface {
  Asphalt,
  LaneMark,
  Kerb,
  Concrete,
  Grass,
  Sand,
  Dirt,
  Mud,
  Rock,
  Facade,
  Roof,
  Water,
};

class Surfaces {
 public:
  static std::shared_ptr<platform::Material> get(Surface surface);
};
