#pragma once
#include <glm/glm.hpp>
#include <vector>

// Off-road ground: heights on a square grid over the level, level with the
// roads and the places near them and rising into hills away from them.
class Terrain {
 public:
  glm::vec2 origin{0.0f};  // x, z of grid point (0, 0)
  float spacing = 8.0f;
  int columns = 0;
  int rows = 0;
  std::vector<float> heights;  // [row * columns + column], rows along Z

  bool empty() const { return heights.empty(); }
  // Bilinear between the grid points; 0 off the grid.
  float at(glm::vec3 p) const;
  float height(int column, int row) const { return heights[static_cast<std::size_t>(row * columns + column)]; }
  glm::vec2 centre() const {
    return origin + glm::vec2(static_cast<float>(columns - 1), static_cast<float>(rows - 1)) * spacing * 0.5f;
  }
};
