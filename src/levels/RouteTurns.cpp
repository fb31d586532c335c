#include "levels/RouteTurns.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

namespace {
constexpr float kStep = 1.0f;         // metres between the headings compared
constexpr float kRingMargin = 30.0f;  // metres either side of a ring left to its exit
constexpr float kExitSignal = 10.0f;  // metres before leaving a ring the signal is due
constexpr float kFullCircle = 360.0f;

bool nearRing(const Level& level, float s) {
  for (const Level::Roundabout& r : level.roundabouts) {
    if (s > r.onRing - kRingMargin && s < r.offRing + kRingMargin) return true;
  }
  return false;
}
}  // namespace

std::vector<RouteTurns::Turn> RouteTurns::of(const Level& level) {
  const RouteLine& route = level.route;
  const float end = level.backIn() ? level.reverseFrom : route.length();
  const float half = kWindow * 0.5f;
  std::vector<Turn> turns;
  bool inTurn = false;
  float most = 0.0f;
  for (float s = half; s <= end - half; s += kStep) {
    // Degrees clockwise: a right turn raises the heading.
    const float change = std::remainder(route.headingAt(s + half) - route.headingAt(s - half), kFullCircle);
    const bool turning = std::fabs(change) > glm::degrees(kTurnAngle) && !nearRing(level, s);
    if (turning && !inTurn) {
      turns.push_back({s - half, s, change < 0.0f, false});
      most = 0.0f;
    }
    if (turning) {
      turns.back().to = s + half;
      if (std::fabs(change) > most) {
        most = std::fabs(change);
        turns.back().left = change < 0.0f;
      }
    }
    inTurn = turning;
  }
  for (const Level::Roundabout& r : level.roundabouts) {
    if (r.offRing >= end) continue;
    turns.push_back({r.offRing - kExitSignal, r.offRing + RouteLine::kRingBend, false, true});
  }
  std::sort(turns.begin(), turns.end(), [](const Turn& a, const Turn& b) { return a.from < b.from; });
  return turns;
}
