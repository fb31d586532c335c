#include "menus/DevicePrompt.h"

#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/prefs/PlayerOptions.h"

using platform::InputDevice;
using platform::PlayerOptions;

namespace {

class DevicePromptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Application::setHeadless(true);
    PlayerOptions::reset();
  }
  void TearDown() override { PlayerOptions::reset(); }
};

TEST_F(DevicePromptTest, NamesTheControlOfTheDeviceInUse) {
  const struct {
    InputDevice device;
    const char* action;
    const char* expected;
  } cases[] = {
      {InputDevice::Keyboard, "press", "Press Enter"},
      {InputDevice::Gamepad, "press", "Press A"},
      {InputDevice::Touch, "press", "Tap to continue"},
      {InputDevice::Keyboard, "pause", "Press Esc"},
      {InputDevice::Gamepad, "pause", "Press Start"},
      {InputDevice::Gamepad, "horn", "Tap to continue"},  // no pad button: the touch text
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DevicePrompt::textFor(c.device, c.action, "Tap to continue"), c.expected) << c.action;
  }
}

TEST_F(DevicePromptTest, ARebindingShows) {
  PlayerOptions changed = *PlayerOptions::get();
  changed.rebind(PlayerOptions::Device::Keyboard, "press", "Space");
  changed.rebind(PlayerOptions::Device::Gamepad, "press", "x");
  ASSERT_TRUE(PlayerOptions::save(changed));
  EXPECT_EQ(DevicePrompt::textFor(InputDevice::Keyboard, "press", "Tap"), "Press Space");
  EXPECT_EQ(DevicePrompt::textFor(InputDevice::Gamepad, "press", "Tap"), "Press X");
}

}  // namespace
