/*
 * Looks up the ground height under a point by blending the four grid heights around it.
 */
#include "levels/Terrain.h"

#include <algorithm>
#include <cmath>

float Terrain::at(glm::vec3 p) const {
  if (empty()) return 0.0f;
  const float gx = (p.x - origin.x) / spacing, gz = (p.z - origin.y) / spacing;
  if (gx < 0.0f || gz < 0.0f || gx > static_cast<float>(columns - 1) || gz > static_cast<float>(rows - 1)) return 0.0f;
  // On the far edge gx equals columns - 1; holding c to columns - 2 makes u 1 and keeps c + 1 on
  // the grid.
  const int c = std::min(static_cast<int>(gx), columns - 2), r = std::min(static_cast<int>(gz), rows - 2);
  const float u = gx - static_cast<float>(c), v = gz - static_cast<float>(r);
  const float a = glm::mix(height(c, r), height(c + 1, r), u);
  const float b = glm::mix(height(c, r + 1), height(c + 1, r + 1), u);
  return glm::mix(a, b, v);
}
