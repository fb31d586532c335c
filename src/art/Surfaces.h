#pragma once
#include <memory>

namespace platform {
class Material;
}

// The ground, walls and water of the world, one shared material each, so
// the scenery builders name what a surface is and the look is decided here.
// Textures are projected in world space (top-down on ground, along the wall
// on facades): meshes need no uv of their own, and their vertex colours
// tint the picture (a white vertex shows it as painted).
//   Facade: one window bay (3 m) of one floor (3.2 m) from the ground up;
//     the top faces of a facade mesh show a plain cornice grey, so a
//     building's box needs no roof of its own (lay Roof on top for one).
//   Water: transparent; scroll its textureOffset to move the surface (a
//     WaterMovement on a renderer that copies the material does it).
// A material is shared by every renderer naming the surface: copy it
// before changing it for one object.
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
