/*
 * Checks the bus layout computed from length, wheel count and wheel radius, and the wheelbase
 * derived from a list of axle positions. Z grows towards the tail, so the length is rear minus
 * front.
 */
#include "platform/vehicle/VehicleGeometry.h"

#include <gtest/gtest.h>

using platform::VehicleGeometry;

// Every length keeps the nose, and so the cabin, in one place, with the
// door (in the front overhang) clear of the front wheels.
TEST(VehicleGeometry, BusesOfEveryLengthShareTheNoseAndClearTheDoor) {
  struct Case {
    float length;
    int wheels;
    float radius;
  };
  const Case cases[] = {{8.6f, 4, 0.42f}, {11.4f, 6, 0.46f}, {12.6f, 6, 0.46f}, {14.0f, 6, 0.6f}};
  // Comes to -3.65. The front axle minus the radius is the foremost point of the wheel, which must
  // lie behind this.
  constexpr float kDoorBack = -4.3f + 0.65f;
  for (const Case& c : cases) {
    const VehicleGeometry g = VehicleGeometry::bus(c.length, c.wheels, c.radius);
    EXPECT_FLOAT_EQ(g.front(), VehicleGeometry::kNose) << c.length;
    EXPECT_NEAR(g.rear() - g.front(), c.length, 1e-4f);
    EXPECT_FLOAT_EQ(g.bodyBottom(), VehicleGeometry::kFloorHeight);
    ASSERT_EQ(g.wheelCount(), c.wheels);
    EXPECT_GT(g.axles.front() - c.radius, kDoorBack) << "front wheel under the door at " << c.length;
    for (int w = 0; w < g.wheelCount(); ++w) {
      const glm::vec3 p = g.wheelPosition(w);
      EXPECT_FLOAT_EQ(p.y, c.radius);
      EXPECT_LT(p.z + c.radius, g.rear()) << "wheel " << w << " past the tail";
      // Even wheel numbers are on the left at negative X, odd ones on the right.
      EXPECT_FLOAT_EQ(p.x, w % 2 == 0 ? -g.trackHalf : g.trackHalf);
    }
  }
}

TEST(VehicleGeometry, WheelbaseRunsToTheMiddleOfATandem) {
  VehicleGeometry g;
  g.axles = {-3.0f, 4.0f};
  EXPECT_FLOAT_EQ(g.wheelbase(), 7.0f);
  // The two rear axles average 3.5, and 3.5 minus -3 gives 6.5.
  g.axles = {-3.0f, 4.0f, 3.0f};
  EXPECT_FLOAT_EQ(g.wheelbase(), 6.5f);
}
