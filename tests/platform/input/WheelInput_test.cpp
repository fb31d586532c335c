#include "platform/input/WheelInput.h"

#include <gtest/gtest.h>

using platform::PlayerOptions;
using platform::WheelInput;

namespace {

TEST(WheelInput, AxesAreShapedByInvertDeadZoneAndRange) {
  struct Case {
    float raw;
    PlayerOptions::WheelAxis settings;
    float steer, pedal;
  };
  const Case cases[] = {
      {0.0f, {0, false, 0.05f, 1.0f}, 0.0f, 0.4737f},   // centred; a pedal halfway
      {0.04f, {0, false, 0.05f, 1.0f}, 0.0f, 0.4947f},  // inside the dead zone
      {-1.0f, {0, false, 0.05f, 1.0f}, -1.0f, 0.0f},    // full left; a pedal at rest
      {1.0f, {0, true, 0.05f, 1.0f}, -1.0f, 0.0f},      // turned round
      {0.5f, {0, false, 0.0f, 0.5f}, 1.0f, 1.0f},       // full at half the travel
      {-0.3f, {0, false, 0.1f, 0.5f}, -0.5f, 0.625f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(WheelInput::steerFrom(c.raw, c.settings), c.steer, 1e-3f) << c.raw;
    EXPECT_NEAR(WheelInput::pedalFrom(c.raw, c.settings), c.pedal, 1e-3f) << c.raw;
  }
}

}  // namespace
