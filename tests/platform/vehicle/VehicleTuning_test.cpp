/*
 * Checks that VehicleTuning::fromBars turns five bars from 0 to 1 into driving parameters that
 * move the right way and stop at the ends of the range. The parameterised test compares an empty
 * and a full bar through withBar, and each case supplies the function that reads the affected
 * value.
 */
#include "platform/vehicle/VehicleTuning.h"

#include <gtest/gtest.h>

using platform::VehicleTuning;

namespace {

// Raising one bar from empty to full must move its parameter the right way.
struct BarEffect {
  const char* name;
  int bar;  // index of the bar raised
  float (*read)(const VehicleTuning&);
  float sign;  // +1: the parameter grows with the bar
};

// Holds the other four bars at half, so a difference can come only from the chosen one. The index
// follows the argument order of fromBars and must be 0 to 4, as it is not checked.
VehicleTuning withBar(int bar, float value) {
  float bars[5] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
  bars[bar] = value;
  return VehicleTuning::fromBars(bars[0], bars[1], bars[2], bars[3], bars[4]);
}

class TuningBars : public ::testing::TestWithParam<BarEffect> {};

TEST_P(TuningBars, FullBarBeatsEmptyBar) {
  const BarEffect& e = GetParam();
  const float low = e.read(withBar(e.bar, 0.0f));
  const float high = e.read(withBar(e.bar, 1.0f));
  EXPECT_GT((high - low) * e.sign, 0.0f);
}

// Forces are divided by mass, so a case still holds if its bar changes both.
INSTANTIATE_TEST_SUITE_P(
    Bars, TuningBars,
    ::testing::Values(BarEffect{"Speed", 0, [](const VehicleTuning& t) { return t.topSpeed; }, 1.0f},
                      BarEffect{"Acceleration", 1, [](const VehicleTuning& t) { return t.engineForce / t.mass; }, 1.0f},
                      BarEffect{"Braking", 2, [](const VehicleTuning& t) { return t.brakeForce / t.mass; }, 1.0f},
                      BarEffect{"Handling", 3, [](const VehicleTuning& t) { return t.maxSteerAngle; }, 1.0f},
                      BarEffect{"Grip", 4, [](const VehicleTuning& t) { return t.wheelFriction; }, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TuningBarsRange, BarsOutsideZeroToOneAreClamped) {
  const VehicleTuning over = VehicleTuning::fromBars(3, 3, 3, 3, 3);
  const VehicleTuning full = VehicleTuning::fromBars(1, 1, 1, 1, 1);
  EXPECT_EQ(over.topSpeed, full.topSpeed);
  // The stored bar is clamped as well as the values derived from it: 3 is kept as 1.
  EXPECT_EQ(over.speedBar, 1.0f);
  EXPECT_EQ(VehicleTuning::fromBars(-1, 0, 0, 0, 0).topSpeed, VehicleTuning::fromBars(0, 0, 0, 0, 0).topSpeed);
}

}  // namespace
