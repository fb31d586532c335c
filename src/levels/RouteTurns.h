#pragma once
#include <vector>

#include "levels/Level.h"

// The turns a level's route makes that a driver signals: its corners at
// junctions (the way turns through more than kTurnAngle within kWindow
// metres) and the exit off each roundabout. Bends of the road itself, the
// ring's own curve and the backing into a yard are not turns.
class RouteTurns {
 public:
  struct Turn {
    float from = 0.0f;  // route arc length where the turn begins
    float to = 0.0f;    // and where it ends
    bool left = false;
    bool roundabout = false;  // the exit off a ring
  };
  static constexpr float kTurnAngle = 0.87f;  // radians, 50 degrees
  static constexpr float kWindow = 24.0f;     // metres

  static std::vector<Turn> of(const Level& level);
};
