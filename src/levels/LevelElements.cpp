#include "levels/LevelElements.h"

const std::vector<LevelElementKind>& LevelElements::kinds() {
  static const std::vector<LevelElementKind> all = {
      {"mud",
       24,
       2.0f,
       {0.35f, 0.28f, 0.2f, 1.0f},
       "| `mud` | the same shape, on the route: mud the bus drives through, slowly |"},
  };
  return all;
}
