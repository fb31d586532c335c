#include "levels/RouteTurns.h"

#include <gtest/gtest.h>

#include <string>

#include "levels/LevelLibrary.h"

namespace {
Level along(const std::vector<RouteLine::Corner>& corners) {
  Level level;
  level.route = RouteLine(corners);
  return level;
}

TEST(RouteTurns, FindsEachCornerAndItsSide) {
  struct Case {
    const char* name;
    glm::vec2 last;  // from (0, -100), after 100 m north
    bool left;
  };
  // North is -Z; headings are clockwise from above, so west is a left turn.
  const Case cases[] = {{"west", {-100.0f, -100.0f}, true}, {"east", {100.0f, -100.0f}, false}};
  for (const Case& c : cases) {
    const Level level = along({{{0.0f, 0.0f}, 0.0f}, {{0.0f, -100.0f}, 12.0f}, {c.last, 0.0f}});
    const std::vector<RouteTurns::Turn> turns = RouteTurns::of(level);
    ASSERT_EQ(turns.size(), 1u) << c.name;
    EXPECT_EQ(turns[0].left, c.left) << c.name;
    EXPECT_FALSE(turns[0].roundabout);
    // The arc of the corner lies inside the turn.
    EXPECT_LT(turns[0].from, 100.0f - 12.0f) << c.name;
    EXPECT_GT(turns[0].to, 100.0f - 12.0f + 12.0f * 1.5708f) << c.name;
  }
}

TEST(RouteTurns, LeavesGentleBendsAndStraightsAlone) {
  // 30 degrees off: a bend of the road, not a junction turn.
  EXPECT_TRUE(
      RouteTurns::of(along({{{0.0f, 0.0f}, 0.0f}, {{0.0f, -100.0f}, 30.0f}, {{50.0f, -186.6f}, 0.0f}})).empty());
  EXPECT_TRUE(RouteTurns::of(along({{{0.0f, 0.0f}, 0.0f}, {{0.0f, -300.0f}, 0.0f}})).empty());
}

TEST(RouteTurns, ARoundaboutIsOneRightSignalAtItsExit) {
  RouteLine::Corner ring{{0.0f, -100.0f}, 16.0f};
  ring.roundabout = true;
  Level level = along({{{0.0f, 0.0f}, 0.0f}, ring, {{-100.0f, -100.0f}, 0.0f}});
  // Where the route joins and leaves the ring.
  float onRing = -1.0f, offRing = 0.0f;
  for (float s = 0.0f; s < level.route.length(); s += 0.25f) {
    const float r = glm::distance(level.route.pointAt(s), glm::vec3(0.0f, 0.0f, -100.0f));
    if (std::fabs(r - 16.0f) < 0.05f) {
      if (onRing < 0.0f) onRing = s;
      offRing = s;
    }
  }
  level.roundabouts.push_back({1, {0.0f, 0.0f, -100.0f}, 16.0f, onRing, offRing, onRing - 10.0f, offRing + 10.0f});
  const std::vector<RouteTurns::Turn> turns = RouteTurns::of(level);
  ASSERT_EQ(turns.size(), 1u);
  EXPECT_TRUE(turns[0].roundabout);
  EXPECT_FALSE(turns[0].left);
  EXPECT_LT(turns[0].from, offRing);
}

TEST(RouteTurns, ShippedCityRoutesTurnInOrder) {
  int turning = 0;
  for (int index = 0; index < 15; ++index) {
    const Level level =
        LevelLibrary::load(std::string(SD_SOURCE_DIR) + "/data/" + LevelLibrary::relativePath(0, index), 0);
    ASSERT_TRUE(level.ok()) << level.error;
    const std::vector<RouteTurns::Turn> turns = RouteTurns::of(level);
    float last = 0.0f;
    for (const RouteTurns::Turn& t : turns) {
      EXPECT_GE(t.from, last) << "city level " << index;
      EXPECT_LT(t.from, t.to) << "city level " << index;
      EXPECT_LE(t.to, level.route.length()) << "city level " << index;
      last = t.from;
    }
    turning += turns.empty() ? 0 : 1;
  }
  // The first level is one straight street; the others turn.
  EXPECT_GE(turning, 14);
}
}  // namespace
