#include "levels/RouteLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {
TEST(RouteLine, RoundsACornerWithItsRadius) {
  // 100 m south (-Z), a 90 degree turn of radius 20, 100 m west.
  const RouteLine line({{{0.0f, 0.0f}, 0.0f}, {{0.0f, -100.0f}, 20.0f}, {{-100.0f, -100.0f}, 0.0f}});
  EXPECT_NEAR(line.length(), 160.0f + 20.0f * 3.14159265f * 0.5f, 0.5f);
  // The arc passes the corner at radius * (sqrt 2 - 1).
  EXPECT_NEAR(line.distanceTo({0.0f, 0.0f, -100.0f}), 20.0f * (std::sqrt(2.0f) - 1.0f), 0.2f);
  EXPECT_NEAR(line.headingAt(10.0f), 0.0f, 1e-3f);
  EXPECT_NEAR(line.headingAt(line.length() - 1.0f), -90.0f, 1e-3f);
}

TEST(RouteLine, GoesRoundARoundaboutAnticlockwise) {
  // Heading north (-Z) into a ring of radius 16 at (0, -100), then on
  // north, west or east: traffic keeps right, so the line bends right onto
  // the ring's east side and goes round anticlockwise seen from above.
  const glm::vec3 centre{0.0f, 0.0f, -100.0f};
  for (const glm::vec2 exit : {glm::vec2(0.0f, -200.0f), glm::vec2(-100.0f, -100.0f), glm::vec2(100.0f, -100.0f)}) {
    RouteLine::Corner ring{{0.0f, -100.0f}, 16.0f};
    ring.roundabout = true;
    const RouteLine line({{{0.0f, 0.0f}, 0.0f}, ring, {exit, 0.0f}});
    int onRing = 0;
    bool firstEast = false;
    for (float s = 0.0f; s < line.length(); s += 0.5f) {
      const glm::vec3 p = line.pointAt(s) - centre;
      if (std::fabs(glm::length(p) - 16.0f) > 0.1f) continue;
      if (onRing++ == 0) firstEast = p.x > 0.0f;
      const glm::vec3 d = line.directionAt(s);
      EXPECT_LT(p.x * d.z - p.z * d.x, 0.0f) << "clockwise at " << s << " m";
    }
    EXPECT_GT(onRing, 10);
    EXPECT_TRUE(firstEast);
    EXPECT_LT(glm::distance(line.points().back(), glm::vec3(exit.x, 0.0f, exit.y)), 1e-3f);
  }
}

TEST(RouteLine, ShrinksARadiusTooBigForItsLegs) {
  const RouteLine line({{{0.0f, 0.0f}, 0.0f}, {{0.0f, -20.0f}, 500.0f}, {{-20.0f, -20.0f}, 0.0f}});
  EXPECT_NEAR(line.pointAt(0.0f).z, 0.0f, 1e-4f);
  EXPECT_NEAR(line.pointAt(line.length()).x, -20.0f, 1e-3f);
  EXPECT_LT(line.length(), 40.0f);
}

TEST(RouteLine, ClosedLoopsEndWhereTheyStart) {
  const RouteLine loop({{{0.0f, 0.0f}, 5.0f}, {{40.0f, 0.0f}, 5.0f}, {{40.0f, 40.0f}, 5.0f}, {{0.0f, 40.0f}, 5.0f}},
                       true);
  EXPECT_LT(glm::distance(loop.points().front(), loop.points().back()), 1e-3f);
  EXPECT_NEAR(loop.length(), 160.0f - 8.0f * 5.0f + 2.0f * 3.14159265f * 5.0f, 0.5f);
}

TEST(RouteLine, OffsetKeepsItsDistanceToTheRightOrLeft) {
  const RouteLine line({{{0.0f, 0.0f}, 0.0f}, {{0.0f, -100.0f}, 20.0f}, {{-100.0f, -100.0f}, 0.0f}});
  const std::vector<glm::vec3> right = line.offset(5.0f);
  ASSERT_EQ(right.size(), line.points().size());
  // Heading -Z, the right is +X.
  EXPECT_NEAR(right.front().x, 5.0f, 1e-4f);
  for (const glm::vec3& p : right) EXPECT_NEAR(line.distanceTo(p), 5.0f, 0.15f);
  EXPECT_NEAR(line.offset(-5.0f).front().x, -5.0f, 1e-4f);
}

TEST(RouteLine, FromCutsTheStartOff) {
  const RouteLine line = RouteLine::through({{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -50.0f}});
  const RouteLine rest = line.from(20.0f);
  EXPECT_NEAR(rest.length(), 30.0f, 1e-3f);
  EXPECT_NEAR(rest.points().front().z, -20.0f, 1e-3f);
  const RouteLine head = line.until(20.0f);
  EXPECT_NEAR(head.length(), 20.0f, 1e-3f);
  EXPECT_NEAR(head.points().back().z, -20.0f, 1e-3f);
}
}  // namespace
