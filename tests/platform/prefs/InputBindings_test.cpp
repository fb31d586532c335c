/*
 * Checks how named actions are answered from raw key and button state. Tests put keys and buttons
 * down through Input, then ask InputBindings whether an action is held, pressed or released. Which
 * inputs belong to an action comes from the PlayerOptions in force, so both are reset around each
 * test.
 */
#include "platform/prefs/InputBindings.h"

#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/prefs/PlayerOptions.h"

using namespace platform;

namespace {

// Headless: what save() puts in force is never written to the player's file.
class InputBindingsTest : public testing::Test {
 protected:
  void SetUp() override {
    // Comes before the reset, so that options loaded afresh are the built-in defaults and not the
    // player's file.
    Application::setHeadless(true);
    PlayerOptions::reset();
    Input::reset();
  }
  void TearDown() override {
    // Drops a remapping made by save(), which would otherwise reach the next test.
    PlayerOptions::reset();
    Input::reset();
  }
};

TEST_F(InputBindingsTest, DefaultsBindTheKeysAndButtonsTheReadmeNames) {
  const struct {
    const char* action;
    const char* key;
    // Null where no button is checked for the action.
    const char* button;
  } cases[] = {{"press", "Return", "a"},
               {"back", "Escape", "b"},
               {"pause", "Escape", "start"},
               {"menu-up", "Up", "dpup"},
               {"handbrake", "Space", "a"},
               {"horn", "H", nullptr},
               {"indicator-left", "Z", "leftshoulder"},
               {"indicator-right", "X", "rightshoulder"},
               {"hazard", "V", "x"}};
  for (const auto& c : cases) {
    // Escape serves both back and pause, so a key left down from one row could answer for the
    // next.
    Input::reset();
    Input::setKey(c.key, true);
    EXPECT_TRUE(InputBindings::held(c.action)) << c.action;
    EXPECT_TRUE(InputBindings::pressed(c.action)) << c.action;
    if (!c.button) continue;
    // Lets go of the key, which would hold the action whatever the button did.
    Input::reset();
    Input::setButton(c.button, true);
    EXPECT_TRUE(InputBindings::held(c.action)) << c.action;
  }
}

TEST_F(InputBindingsTest, RemappedKeysAndButtonsTakeOverAtOnce) {
  PlayerOptions options;
  options.keys["press"] = {"K"};
  options.gamepad["press"] = {"x"};
  // An empty list unbinds the action.
  options.keys["horn"] = {};
  ASSERT_TRUE(PlayerOptions::save(options));

  Input::setKey("Return", true);
  Input::setButton("a", true);
  Input::setKey("H", true);
  EXPECT_FALSE(InputBindings::held("press"));
  EXPECT_FALSE(InputBindings::held("horn"));
  // Return and a are still down here. As they no longer count for press, K is its first input and
  // gives a fresh press.
  Input::setKey("K", true);
  EXPECT_TRUE(InputBindings::pressed("press"));
  Input::reset();
  Input::setButton("x", true);
  EXPECT_TRUE(InputBindings::held("press"));
}

TEST_F(InputBindingsTest, PressedOnTheFirstBoundKeyDownReleasedWhenTheLastLetsGo) {
  Input::setKey("W", true);
  EXPECT_TRUE(InputBindings::pressed("throttle"));
  // Ends the frame, and with it the press just seen, so that each check sees only its own change.
  Input::endFrame();
  Input::setKey("Up", true);  // a second key on an action already held
  EXPECT_FALSE(InputBindings::pressed("throttle"));
  Input::endFrame();
  Input::setKey("W", false);
  EXPECT_FALSE(InputBindings::released("throttle"));
  EXPECT_TRUE(InputBindings::held("throttle"));
  Input::endFrame();
  Input::setKey("Up", false);
  EXPECT_TRUE(InputBindings::released("throttle"));
  EXPECT_FALSE(InputBindings::held("throttle"));
}

// Case does not matter going in; the answer has SDL's spelling, or is empty for an unknown name.
TEST_F(InputBindingsTest, NamesAreSpelledAsSdlSpellsThem) {
  EXPECT_EQ(InputBindings::keyName("return"), "Return");
  EXPECT_EQ(InputBindings::keyName("h"), "H");
  EXPECT_EQ(InputBindings::keyName("NoSuchKey"), "");
  EXPECT_EQ(InputBindings::buttonName("START"), "start");
  EXPECT_EQ(InputBindings::buttonName("dpup"), "dpup");
  EXPECT_EQ(InputBindings::buttonName("trigger"), "");
}

}  // namespace
