/*
 * Checks how RoadJunctions splits roads where they meet. It is built from pointers to route lines
 * and one road width, and answers by road index in distances along that road: crossings are the
 * parts shared with another road, stretches the parts left to pave, and kerb the parts where a
 * kerb line at a given side offset may run. Expected values are worked out from straight roads 10
 * m wide; the oblique and self-crossing cases sample points and measure their distance to the
 * roads.
 */
#include "levels/RoadJunctions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// The second component of each 2D point is z; the road lies at height 0.
RouteLine line(glm::vec2 from, glm::vec2 to) {
  return RouteLine::through({{from.x, 0.0f, from.y}, {to.x, 0.0f, to.y}});
}

TEST(RoadJunctions, ASquareCrossingIsPavedOnceTheRoadsStopAtItsEdges) {
  // Both roads are 100 m long and cross at their middles, 50 m along each.
  const RouteLine a = line({0.0f, 50.0f}, {0.0f, -50.0f}), b = line({-50.0f, 0.0f}, {50.0f, 0.0f});
  const RoadJunctions j({&a, &b}, 10.0f);
  for (std::size_t road : {0u, 1u}) {
    // Half of the other road's 10 m width on each side of 50 gives 45 to 55.
    EXPECT_EQ(j.crossings(road), (std::vector<RoadJunctions::Stretch>{{45.0f, 55.0f}}));
    const auto stretches = j.stretches(road);
    ASSERT_EQ(stretches.size(), 2u);
    EXPECT_NEAR(stretches[0].first, 0.0f, 1e-3f);
    EXPECT_NEAR(stretches[0].second, 45.0f, 1e-3f);
    EXPECT_NEAR(stretches[1].first, 55.0f, 1e-3f);
    EXPECT_NEAR(stretches[1].second, 100.0f, 1e-3f);
  }
}

// Whatever the angle, neither road's surface reaches into the other's.
TEST(RoadJunctions, AnObliqueCrossingLeavesNoRoadOverAnother) {
  for (const float degrees : {30.0f, 45.0f, 70.0f}) {
    const float r = glm::radians(degrees);
    const RouteLine a = line({0.0f, 60.0f}, {0.0f, -60.0f});
    // The second road passes through the same middle, turned by the given angle from the first; at
    // 0 degrees they would coincide.
    const RouteLine b = line({-60.0f * std::sin(r), 60.0f * std::cos(r)}, {60.0f * std::sin(r), -60.0f * std::cos(r)});
    const RoadJunctions j({&a, &b}, 10.0f);
    ASSERT_EQ(j.crossings(0).size(), 1u) << degrees;
    const std::pair<const RouteLine*, const RouteLine*> pairs[] = {{&a, &b}, {&b, &a}};
    for (std::size_t road = 0; road < 2; ++road) {
      const auto& [self, other] = pairs[road];
      for (const auto& [from, to] : j.stretches(road)) {
        for (float s = from; s <= to; s += 0.5f) {
          // Cutting the line at s makes s its first point, so the front of its offset is the
          // road's edge there.
          const RouteLine here = self->from(s);
          for (const float side : {-5.0f, 5.0f}) {
            // Both edges must keep half a width, 5 m, from the other road's centre line, with a
            // centimetre of slack.
            EXPECT_GE(other->distanceTo(here.offset(side).front()), 5.0f - 1e-2f) << degrees << " at " << s;
          }
        }
      }
    }
  }
}

TEST(RoadJunctions, RoadsMeetingAtAShallowAngleOrNotAtAllAreLeftWhole) {
  const RouteLine a = line({0.0f, 50.0f}, {0.0f, -50.0f});
  // This road crosses the first at its middle but drifts only 10 m sideways over 100 m, an angle
  // of about 6 degrees.
  const RouteLine shallow = line({-5.0f, 50.0f}, {5.0f, -50.0f});
  const RouteLine apart = line({30.0f, 50.0f}, {30.0f, -50.0f});
  const RoadJunctions j({&a, &shallow, &apart}, 10.0f);
  EXPECT_TRUE(j.crossings(0).empty());
  ASSERT_EQ(j.stretches(0).size(), 1u);
  EXPECT_NEAR(j.stretches(0)[0].second, 100.0f, 1e-3f);
}

// A road meeting another end on makes a junction too; kerbs open there,
// at the gaps asked for, and wherever they would lie on another road.
TEST(RoadJunctions, KerbsOpenAtJunctionsGapsAndOtherRoads) {
  const RouteLine main = line({0.0f, 50.0f}, {0.0f, -50.0f});
  const RouteLine side = line({0.0f, 0.0f}, {40.0f, 0.0f});  // from the main road's middle, to the right
  const RoadJunctions j({&main, &side}, 10.0f);
  // The side road starts on the main road's centre line, so its first 5 m are the main road's half
  // width.
  EXPECT_EQ(j.crossings(1), (std::vector<RoadJunctions::Stretch>{{0.0f, 5.0f}}));
  // A negative offset is the left side. The kerb opens there too, across from the side road,
  // because the junction covers the full width.
  EXPECT_EQ(j.kerb(0, -5.15f, {}), (std::vector<RoadJunctions::Stretch>{{0.0f, 45.0f}, {55.0f, 100.0f}}));
  const auto right = j.kerb(0, 5.15f, {{80.0f, 90.0f}});
  ASSERT_EQ(right.size(), 3u);
  // On the right the kerb would run over the side road itself, and it opens slightly wider than
  // the junction's 45 to 55.
  EXPECT_NEAR(right[0].second, 44.0f, 1.01f);
  EXPECT_NEAR(right[1].first, 56.0f, 1.01f);
  EXPECT_NEAR(right[1].second, 80.0f, 1e-3f);
  EXPECT_NEAR(right[2].first, 90.0f, 1e-3f);
  for (const float offset : {-5.15f, 5.15f}) {
    const auto kerb = j.kerb(1, offset, {});
    ASSERT_EQ(kerb.size(), 1u);
    EXPECT_NEAR(kerb[0].first, 5.5f, 1.01f) << "starts past the main road's edge";
  }
}

// A route that comes back across itself: no kerb stone of one pass lies on
// the other's road.
TEST(RoadJunctions, ARoadCrossingItselfOpensItsOwnKerbs) {
  // The last leg runs west along z = 0 and crosses the first leg at the origin. The whole line is
  // 340 m long.
  const RouteLine loop = RouteLine::through(
      {{0.0f, 0.0f, 60.0f}, {0.0f, 0.0f, -60.0f}, {50.0f, 0.0f, -60.0f}, {50.0f, 0.0f, 0.0f}, {-60.0f, 0.0f, 0.0f}});
  const RoadJunctions j({&loop}, 10.0f);
  for (const float side : {-5.15f, 5.15f}) {
    // Counting the stones keeps the test from passing on an empty kerb. At one every half metre,
    // 340 m gives at most about 680 a side.
    int stones = 0;
    for (const auto& [from, to] : j.kerb(0, side, {})) {
      for (float s = from; s <= to; s += 0.5f) {
        const glm::vec3 d = loop.directionAt(s);
        // Swapping the components this way turns the direction to its right: heading -Z gives +X.
        const glm::vec3 at = loop.pointAt(s) + glm::vec3(-d.z, 0.0f, d.x) * side;
        EXPECT_GE(loop.distanceTo(at), 5.0f) << "a kerb stone on the road at " << s << " m, side " << side;
        ++stones;
      }
    }
    EXPECT_GT(stones, 400) << "the kerbs are still there elsewhere";
  }
}

TEST(RoadJunctions, WithoutCutsGapsOutOfStretches) {
  using S = std::vector<RoadJunctions::Stretch>;
  struct Case {
    S from, gaps, left;
  };
  // Gaps may reach past the stretches: -5 to 10 trims the first one to start at 10, and 90 to 120
  // trims the second to end at 90.
  const Case cases[] = {
      {{{0, 100}}, {}, {{0, 100}}},
      {{{0, 100}}, {{40, 60}}, {{0, 40}, {60, 100}}},
      {{{0, 100}}, {{50, 60}, {40, 55}}, {{0, 40}, {60, 100}}},  // overlapping gaps merge
      {{{0, 45}, {55, 100}}, {{-5, 10}, {90, 120}}, {{10, 45}, {55, 90}}},
      {{{0, 45}}, {{0, 45}}, {}},
      {{{0, 45}}, {{0.2f, 44.8f}}, {}},  // slivers under half a metre go
  };
  for (const Case& c : cases) EXPECT_EQ(RoadJunctions::without(c.from, c.gaps), c.left);
}
}  // namespace
