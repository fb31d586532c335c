/*
 * Feeds WheelSetup the axis readings a player would cause and checks which axis each step takes.
 * start() records the resting values, and update() is judged by the distance from them, not by the
 * reading itself, since pedals may rest at either end.
 */
#include "menus/WheelSetup.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A wheel (axis 2, left reads higher), a clutch (axis 0) left alone, and
// pedals resting at +1 (throttle axis 3) and -1 (brake axis 1).
TEST(WheelSetup, EachStepTakesTheAxisThatMovedAndLearnsItsDirection) {
  WheelSetup setup;
  const std::vector<float> rest{1.0f, -1.0f, 0.0f, 1.0f};
  setup.start(rest);
  EXPECT_EQ(setup.prompt(), "Turn the wheel fully left and hold it there");
  struct Move {
    std::vector<float> axes;
    WheelSetup::Step after;
  };
  // Against rest, the first reading moves axis 2 by only 0.3 and the step stays. Then 0 to 0.9
  // takes axis 2, 1 to -1 takes axis 3 as inverted, and -1 to 1 takes axis 1 as it is.
  for (const Move& m : {Move{{0.9f, -1.0f, 0.3f, 1.0f}, WheelSetup::Step::SteerLeft},  // too little
                        Move{{1.0f, -1.0f, 0.9f, 1.0f}, WheelSetup::Step::Throttle},
                        Move{{1.0f, -1.0f, 0.0f, -1.0f}, WheelSetup::Step::Brake},  // wheel back, throttle down
                        Move{{1.0f, 1.0f, 0.0f, 1.0f}, WheelSetup::Step::Done}}) {
    setup.update(m.axes);
    EXPECT_EQ(setup.step(), m.after);
  }
  EXPECT_FALSE(setup.running());
  const platform::PlayerOptions::WheelMapping& got = setup.mapping();
  EXPECT_EQ(got.steer.axis, 2);
  EXPECT_TRUE(got.steer.invert);
  EXPECT_EQ(got.throttle.axis, 3);
  EXPECT_TRUE(got.throttle.invert);
  EXPECT_EQ(got.brake.axis, 1);
  EXPECT_FALSE(got.brake.invert);
  // The prompt counts axes from 1, the mapping from 0.
  EXPECT_EQ(setup.prompt(), "Wheel set up: steering axis 3, throttle axis 4, brake axis 2");
}

TEST(WheelSetup, KeepsTheDeadZonesAndRangesItWasGiven) {
  platform::PlayerOptions::WheelMapping before;
  // Axis 5 is replaced by the one that moves; dead zone 0.2 and range 0.5 must survive.
  before.steer = {5, false, 0.2f, 0.5f};
  WheelSetup setup;
  setup.start({0.0f, 0.0f}, before);
  setup.update({-1.0f, 0.0f});
  EXPECT_EQ(setup.mapping().steer.axis, 0);
  EXPECT_FALSE(setup.mapping().steer.invert);
  EXPECT_EQ(setup.mapping().steer.deadZone, 0.2f);
  EXPECT_EQ(setup.mapping().steer.range, 0.5f);
  EXPECT_EQ(setup.mapping().throttle.axis, -1) << "not yet pressed";
}

}  // namespace
