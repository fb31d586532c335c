#pragma once
#include <glm/glm.hpp>
#include <utility>
#include <vector>

#include "levels/RouteLine.h"

// Where roads of one width cross: each road's surface (with its lane marks)
// is drawn only between its crossings, and the crossings are paved plain. Roads meeting at a
// shallow angle (under 20 degrees) are left as they are. The roads must
// outlive this.
class RoadJunctions {
 public:
  using Stretch = std::pair<float, float>;  // arc lengths from, to

  RoadJunctions(const std::vector<const RouteLine*>& roads, float width);

  // The stretches of road `road` outside every crossing, in order.
  std::vector<Stretch> stretches(std::size_t road) const;
  // The stretches of road `road` in crossings, in order: together they
  // pave every crossing.
  const std::vector<Stretch>& crossings(std::size_t road) const { return inside_[road]; }
  // Where a kerb `side` metres right of road `road` (negative: left) runs:
  // the road's stretches less `gaps` (bays, yards) and less wherever the
  // kerb would lie on another road (a road meeting it, or merging).
  std::vector<Stretch> kerb(std::size_t road, float side, std::vector<Stretch> gaps) const;
  // `from` less `gaps`, dropping slivers under half a metre.
  static std::vector<Stretch> without(const std::vector<Stretch>& from, std::vector<Stretch> gaps);

 private:
  std::vector<const RouteLine*> roads_;
  float half_ = 0.0f;
  std::vector<float> lengths_;
  std::vector<std::vector<Stretch>> inside_;  // per road: the stretches in crossings
};
