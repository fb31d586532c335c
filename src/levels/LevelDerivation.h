#pragma once
#include <string>

#include "levels/Level.h"
#include "levels/LevelSource.h"

// Works out the playable level from what the designer wrote: the smooth
// route and roads, where every place along the route stands and faces,
// the arrows to each bay, the passengers' walks, the road actors'
// waypoints and stopping points, and the district's buildings, trees and
// rocks, scattered from the level's seed and kept off every road, route
// and hazard. The same source always gives the same level.
class LevelDerivation {
 public:
  // On a place past the end of the route, `error` names file, field and reason.
  static Level derive(const LevelSource& source, int mode, const std::string& fileName);
};
