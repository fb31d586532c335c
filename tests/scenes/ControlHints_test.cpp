/*
 * Checks which control hints appear at the start of a level and how they are worded for each input
 * device. One test plays the scene with different stored options and seen lists and looks for the
 * hint objects; the others ask ControlHints directly for its texts and for the device in use.
 * Options, input, engine and preference store are shared by the whole process, so the fixture
 * resets them before and after. Options and the seen list have to be stored before the level
 * starts.
 */
#include "gameplay/ControlHints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "gameplay/PlayerPrefsHandler.h"
#include "gameplay/UiObjectController.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/input/SteeringMode.h"
#include "platform/prefs/PlayerOptions.h"
#include "platform/prefs/PreferenceStore.h"
#include "scenes/GamePlayScene.h"

using platform::InputDevice;
using platform::PlayerOptions;

namespace {

class ControlHintsTest : public testing::Test {
 protected:
  // Also called by hand from the table test below, so it must work on top of an earlier set-up.
  // The store is opened in memory, which keeps the tests off the player's own preferences.
  void SetUp() override {
    platform::Application::setHeadless(true);
    PlayerOptions::reset();
    platform::Input::reset();
    platform::Engine::reset();
    platform::PreferenceStore::openInMemory();
    platform::Application::setDataDirectory(std::string(SD_SOURCE_DIR) + "/data");
  }
  void TearDown() override {
    platform::Engine::reset();
    platform::PreferenceStore::close();
    PlayerOptions::reset();
    platform::Input::reset();
  }
  // City level 0 with the objective closed: the soldier may walk.
  void startWalking() {
    // Stored before the scene is loaded, so that the level is built from them.
    PlayerPrefsHandler::SelectedMode(0);
    PlayerPrefsHandler::SelectedLevel(0);
    PlayerPrefsHandler::VehicleSelected(0);
    platform::Engine& engine = platform::Engine::get();
    engine.registerScene("GamePlay 2", gamePlayScene());
    engine.loadScene("GamePlay 2");
    engine.applySceneSwitch();
    engine.frame(1.0f / 60.0f);
    UiObjectController::Instance()->objectivePanel->setActive(false);
    // A few frames with the panel closed, for the hints to notice it and come up.
    for (int i = 0; i < 3; ++i) engine.frame(1.0f / 60.0f);
  }
  // A hint under an inactive parent counts as not shown; one active object of the name is enough.
  static bool shown(const std::string& id) {
    bool found = false;
    for (const auto& o : platform::Engine::get().activeScene().objects()) {
      if (o->name() == "Hint:" + id && o->activeInHierarchy()) found = true;
    }
    return found;
  }
};

TEST_F(ControlHintsTest, TheFirstLineUnseenShowsUnlessTheOptionsSayNo) {
  // The seen column is a comma-separated list of hint ids in any order. With "walk" in it the next
  // line, "look", comes up; with "look,walk" neither does.
  const struct {
    const char* name;
    bool option;
    const char* seen;
    bool walk, look;
  } cases[] = {
      {"a new player", true, "", true, false},
      {"walking told", true, "walk", false, true},
      {"all on foot told", true, "look,walk", false, false},
      {"hints off", false, "", false, false},
  };
  for (const auto& c : cases) {
    // The framework has already run SetUp once; running it again per case gives each one default
    // options and an empty store.
    SetUp();
    PlayerOptions options = *PlayerOptions::get();
    options.hints = c.option;
    ASSERT_TRUE(PlayerOptions::save(options));
    platform::PreferenceStore::setString("HintsSeen", c.seen);
    startWalking();
    EXPECT_EQ(shown("walk"), c.walk) << c.name;
    EXPECT_EQ(shown("look"), c.look) << c.name;
    EXPECT_FALSE(shown("throttle")) << c.name << ": driving lines wait for the bus";
    TearDown();
  }
}

TEST_F(ControlHintsTest, LinesNameTheControlsOfTheDeviceAsBound) {
  PlayerOptions options = *PlayerOptions::get();
  // The rebinding is for the keyboard alone: in the table its horn line reads J, while the
  // gamepad's still reads HORN.
  options.rebind(PlayerOptions::Device::Keyboard, "horn", "J");
  ASSERT_TRUE(PlayerOptions::save(options));
  const struct {
    const char* id;
    InputDevice device;
    const char* expected;
  } cases[] = {
      {"walk", InputDevice::Keyboard, "Walk: W A S D, run: hold Left Shift"},
      {"walk", InputDevice::Gamepad, "Walk: left stick, run: push it all the way or click it"},
      {"walk", InputDevice::Touch, "Walk: drag the stick at the bottom left"},
      {"horn", InputDevice::Keyboard, "Horn: J"},
      {"horn", InputDevice::Gamepad, "Horn: HORN"},
      {"handbrake", InputDevice::Gamepad, "Handbrake: A"},
      {"handbrake", InputDevice::Touch, ""},  // the touch controls have none: not told
      {"back-to-road", InputDevice::Touch, "Back to the road: BACK TO ROAD"},
      {"back-to-road", InputDevice::Gamepad, "Back to the road: Back"},
      {"pause", InputDevice::Keyboard, "Pause: Esc"},
      {"pause", InputDevice::Touch, "Pause: the II button"},
      {"camera", InputDevice::Gamepad, "Camera view: Y"},
      {"brake", InputDevice::Keyboard, "Brake, and reverse once stopped: S"},
  };
  for (const auto& c : cases) EXPECT_EQ(ControlHints::text(c.id, c.device), c.expected) << c.id;
  // The steering line depends on the mode as well as the device. The mode is set back to buttons
  // afterwards so the wheel does not stay in force.
  ASSERT_TRUE(platform::SteeringMode::set(platform::SteeringMode::kWheel));
  EXPECT_EQ(ControlHints::text("steer", InputDevice::Touch), "Steer: turn the wheel");
  ASSERT_TRUE(platform::SteeringMode::set(platform::SteeringMode::kButtons));
}

// A desktop at the start of a level: touch is the last device, but its
// controls are put away, so the lines speak of the keys.
TEST_F(ControlHintsTest, PutAwayTouchControlsSpeakOfTheKeys) {
  // The starting point the rest depends on: after the reset, touch counts as the last device.
  ASSERT_EQ(platform::Input::lastDevice(), InputDevice::Touch);
  EXPECT_EQ(ControlHints::deviceInUse(), InputDevice::Touch);
  platform::Input::hideTouchControls();
  EXPECT_EQ(ControlHints::deviceInUse(), InputDevice::Keyboard);
  // A real gamepad press wins at once, though the touch controls are still hidden; the keys stand
  // in only while touch is the last device.
  platform::Input::setButton("a", true);
  EXPECT_EQ(ControlHints::deviceInUse(), InputDevice::Gamepad);
}

}  // namespace
