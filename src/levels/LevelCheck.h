#pragma once
#include <glm/glm.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "levels/Level.h"

// The geometry of a loaded level, checked against the largest bus: the
// route passes every bay in order and each bay holds the bus, the
// checkpoints and coin boxes lie on the route, nothing is built on a road,
// hazards lie beside the route and not on it, the road actors' loops are
// closed and their stopping points lie on them.
class LevelCheck {
 public:
  // Each problem as "field: reason".
  static std::vector<std::string> problems(const Level& level, glm::vec3 largestBus);

  // `shuttle-duty --check-levels [FILE…]`: every shipped level under
  // `dataDirectory`, or the files given (their folder, city or offroad,
  // names the mode; their name, the level index; a file of any other name
  // is a level of the player's own, which gives its "mode" and its
  // "clock"). One line per level, each problem as "file: field: reason";
  // returns the exit code: 0 all clean, 1 a problem, 2 a file that names
  // no mode or level.
  static int run(const std::vector<std::string>& files, const std::string& dataDirectory, glm::vec3 largestBus,
                 std::ostream& out, std::ostream& err);
};
