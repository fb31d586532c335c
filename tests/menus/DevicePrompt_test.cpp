/*
 * Checks the prompt text for each input device three ways: straight from textFor, after a
 * rebinding saved through PlayerOptions, and on a live label while input events arrive. Options,
 * engine and input are shared by the whole process, so the fixture resets the options around each
 * test and the label test resets the other two itself.
 */
#include "menus/DevicePrompt.h"

#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/PlayerOptions.h"
#include "platform/ui/Text.h"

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
  // A copy is changed, because get() hands out the options in force read-only. The two rebindings
  // count only once save() has taken them, hence the ASSERT before any text is compared.
  PlayerOptions changed = *PlayerOptions::get();
  changed.rebind(PlayerOptions::Device::Keyboard, "press", "Space");
  changed.rebind(PlayerOptions::Device::Gamepad, "press", "x");
  ASSERT_TRUE(PlayerOptions::save(changed));
  EXPECT_EQ(DevicePrompt::textFor(InputDevice::Keyboard, "press", "Tap"), "Press Space");
  EXPECT_EQ(DevicePrompt::textFor(InputDevice::Gamepad, "press", "Tap"), "Press X");
}

// On the loading screen: the label follows the last device, the mouse
// told from a finger.
TEST_F(DevicePromptTest, TheLabelFollowsTheDeviceAndTellsTheMouseFromAFinger) {
  platform::Engine::reset();
  platform::Input::reset();
  platform::SceneObject& button = platform::SceneObject::create("TabToContinue");
  auto& label = platform::SceneObject::create("Label", &button).add<platform::Text>();
  auto& prompt = button.add<DevicePrompt>();
  prompt.label = &label;
  prompt.touchText = "Tap to continue";
  prompt.mouseText = "Click to continue";
  // The first step gives no input at all, so it fixes the text shown before a device has been
  // used: the touch text.
  const struct {
    void (*input)();
    const char* expected;
  } steps[] = {
      {[] {}, "Tap to continue"},
      {[] { platform::Input::setKey("Return", true); }, "Press Enter"},
      {[] {
         platform::Input::pointerDown(platform::Input::kMouse, {10.0f, 10.0f});
       },
       "Click to continue"},
      {[] { platform::Input::setButton("a", true); }, "Press A"},
      {[] {
         // The position is the same as for the mouse press, so the pointer id alone makes this a
         // finger.
         platform::Input::pointerDown(3, {10.0f, 10.0f});
       },
       "Tap to continue"},
  };
  // The steps build on each other: no key, button or pointer is released, so the label has to go
  // by the latest press and not by what is still held. The text is read after a frame, since the
  // frame updates it.
  for (const auto& step : steps) {
    step.input();
    platform::Engine::get().frame(1.0f / 60.0f);
    EXPECT_EQ(label.text, step.expected);
  }
  platform::Engine::reset();
  platform::Input::reset();
}

}  // namespace
