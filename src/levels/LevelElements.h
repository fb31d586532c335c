#pragma once
#include <cstddef>
#include <glm/glm.hpp>
#include <vector>

// The kinds of patch a designer lays on the route, each declared once: its
// field in the source and how many a file may hold, the height of the box
// the bus drives into, its colour on the level's picture and its row in
// docs/levels.md. The source reads each kind's field as a list of patches
// ({"at", "side", "size"}), the derivation places them along the route and
// keeps scenery and hills off them, the check keeps them out of a yard, and
// LevelBuilder builds each patch with its builder for the kind.
struct LevelElementKind {
  const char* field;
  std::size_t limit;
  float height;  // metres
  glm::vec4 pictureColour;
  const char* docsRow;  // "| `field` | what it is |"
};

class LevelElements {
 public:
  static const std::vector<LevelElementKind>& kinds();
};
