/*
 * Walks the real menu with key and pad presses and compares three things after each step: where
 * the focus is, what the labels say and what PlayerOptions holds. The helpers reach the options
 * and controls pages from the main menu, so a test that loops over rows has to escape back there
 * before the next round. A second fixture turns headless mode off and gives the options a folder
 * of their own, to test loading and saving through a real file.
 */
#include "scenes/OptionsScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "menus/MenuSceneFixture.h"
#include "menus/OptionsPanel.h"
#include "platform/core/Application.h"
#include "platform/prefs/EnvGuard.h"
#include "platform/prefs/InputBindings.h"
#include "platform/prefs/PlayerOptions.h"
#include "platform/ui/BindingCapture.h"
#include "platform/ui/Catalogue.h"

using platform::Input;
using platform::InputBindings;
using platform::PlayerOptions;
namespace fs = std::filesystem;

namespace {

// The options screen in the real menu, by keys and pad as a player without a
// mouse uses it. Headless: what it saves is in force for the test only.
class OptionsScreenTest : public MenuSceneTest {
 protected:
  void SetUp() override {
    MenuSceneTest::SetUp();
    PlayerOptions::reset();
    // Asked for before the scene starts, so that keys can move the focus from the first panel on.
    platform::Engine::get().service<platform::FocusNavigator>();
    start("none");
    frames(95);  // past the splash
  }
  void TearDown() override {
    MenuSceneTest::TearDown();
    PlayerOptions::reset();
    // Headless mode and the screen size are process-wide, and some tests here change them. Both
    // are put back so that later tests do not inherit them.
    platform::Application::setHeadless(true);
    platform::Application::setScreenSize(std::nullopt);
  }
  // From the main menu to the options screen by keys: Settings, Options.
  void openOptions() {
    // The ASSERTs in these helpers leave only the helper, not the test. If a step fails here, the
    // test runs on from the wrong panel, so the first failure reported is the one to read.
    key("Down");
    ASSERT_EQ(focused(), "SettingBtnClick");
    key("Return");
    ASSERT_EQ(focused(), "OkBtnSettingPanel");
    key("Left");
    ASSERT_EQ(focused(), "OptionsBtn");
    key("Return");
    ASSERT_TRUE(isShown("optionsPanel"));
  }
  void openControls() {
    openOptions();
    // Nine presses lead from the first of the ten stops to the last, the back button. The controls
    // button is beside it on the bottom row.
    for (int i = 0; i < 9; ++i) key("Down");
    ASSERT_EQ(focused(), "OptionsBackBtn");
    key("Left");
    ASSERT_EQ(focused(), "ControlsBtn");
    key("Return");
    ASSERT_TRUE(isShown("controlsPanel"));
  }
  static std::shared_ptr<const PlayerOptions> options() { return PlayerOptions::get(); }
};

TEST_F(OptionsScreenTest, FocusStartsOnTheFirstOptionGoesDownInOrderAndBackReturnsToSettings) {
  openOptions();
  const char* order[] = {"EffectsVolume",   "MusicVolume", "DisplayMode",    "Resolution",     "Vsync",
                         "GraphicsQuality", "UiScale",     "GhostBusOption", "LanguageOption", "OptionsBackBtn"};
  // Down is pressed after each comparison, so the tenth press is made on the back button and must
  // leave the focus there.
  for (const char* expected : order) {
    EXPECT_EQ(focused(), expected);
    key("Down");
  }
  EXPECT_EQ(focused(), "OptionsBackBtn") << "nothing below";
  key("Left");
  EXPECT_EQ(focused(), "ControlsBtn");
  key("Right");
  EXPECT_EQ(focused(), "OptionsBackBtn");
  key("Escape");
  EXPECT_FALSE(isShown("optionsPanel"));
  EXPECT_TRUE(isShown("settingPanel"));
  EXPECT_EQ(focused(), "OptionsBtn") << "the settings panel gets its focus back";
  key("Return");
  EXPECT_EQ(focused(), "EffectsVolume") << "opened again: on the first option";
  pad("b");
  EXPECT_TRUE(isShown("settingPanel"));
  EXPECT_FALSE(isShown("optionsPanel"));
}

TEST_F(OptionsScreenTest, TheControlsPageOpensOnTheFirstBindingAndBackComesToTheOptions) {
  openControls();
  EXPECT_EQ(focused(), "Key:throttle");
  key("Right");
  EXPECT_EQ(focused(), "Pad:throttle");
  key("Down");
  EXPECT_EQ(focused(), "Pad:brake");
  pad("b");
  EXPECT_FALSE(isShown("controlsPanel"));
  EXPECT_TRUE(isShown("optionsPanel"));
  EXPECT_EQ(focused(), "ControlsBtn");
}

// One row of a page and the press that changes it. The button's name also finds its label, by
// adding "Value".
struct Control {
  const char* button;
  int downs;  // from the first option
  const char* key;
  // Must be false for the default options and true after the press. The tests check both, so a row
  // whose default already matched would fail instead of proving nothing.
  std::function<bool(const PlayerOptions&)> changed;
  const char* shows;  // the label afterwards
};

TEST_F(OptionsScreenTest, EachControlChangesItsStoredValue) {
  // Each expectation is one press away from the defaults: Left takes a volume from 100% to 90%,
  // and Right takes the resolution from 1280 x 720 to 1366 x 768. The tenths are compared with a
  // tolerance because 0.9 has no exact float value.
  const Control controls[] = {
      {"EffectsVolume", 0, "Left", [](const PlayerOptions& o) { return std::abs(o.effectsVolume - 0.9f) < 1e-4f; },
       "90%"},
      {"MusicVolume", 1, "Left", [](const PlayerOptions& o) { return std::abs(o.musicVolume - 0.9f) < 1e-4f; }, "90%"},
      {"DisplayMode", 2, "Right", [](const PlayerOptions& o) { return o.fullscreen; }, "<   Fullscreen   >"},
      {"Resolution", 3, "Right",
       [](const PlayerOptions& o) { return o.resolution.width == 1366 && o.resolution.height == 768; },
       "<   1366 x 768   >"},
      {"Vsync", 4, "Left", [](const PlayerOptions& o) { return !o.vsync; }, "<   Off   >"},
      {"GraphicsQuality", 5, "Right", [](const PlayerOptions& o) { return o.quality == PlayerOptions::Quality::High; },
       "<   High   >"},
      {"UiScale", 6, "Left", [](const PlayerOptions& o) { return std::abs(o.uiScale - 0.9f) < 1e-4f; }, "<   90%   >"},
      {"GhostBusOption", 7, "Return", [](const PlayerOptions& o) { return !o.ghostBus; }, "<   Off   >"},
      {"LanguageOption", 8, "Right", [](const PlayerOptions& o) { return o.language == "en"; }, "<   English   >"},
  };
  for (const Control& c : controls) {
    SCOPED_TRACE(c.button);
    // Done before the page opens, so that its labels start from the defaults and no change from an
    // earlier row carries over.
    PlayerOptions::reset();
    openOptions();
    for (int i = 0; i < c.downs; ++i) key("Down");
    ASSERT_EQ(focused(), c.button);
    EXPECT_FALSE(c.changed(*options()));
    key(c.key);
    EXPECT_TRUE(c.changed(*options()));
    EXPECT_EQ(focused(), c.button) << "left and right change the value, not the focus";
    EXPECT_EQ(text(std::string(c.button) + "Value"), c.shows);
    key("Escape");
    key("Escape");  // settings: OK, to the main menu
    ASSERT_TRUE(isShown("mainMenuPanel"));
  }
}

// The language chosen is saved and in force at once; "as the system says"
// stores no code.
TEST_F(OptionsScreenTest, TheLanguageRowChoosesTheLanguageInForce) {
  openOptions();
  for (int i = 0; i < 8; ++i) key("Down");
  ASSERT_EQ(focused(), "LanguageOption");
  EXPECT_EQ(text("LanguageOptionValue"), "<   As the system says   >");
  // The chooser runs from the system's language to English and then German, so two presses store
  // "de" and two presses back store the empty code again.
  key("Right");
  key("Right");
  EXPECT_EQ(options()->language, "de");
  EXPECT_EQ(text("LanguageOptionValue"), "<   Deutsch   >");
  EXPECT_EQ(platform::Catalogue::current().language().code, "de");
  // The note is already in German, while its text says that the new language appears from the next
  // screen on.
  EXPECT_EQ(text("OptionsNote"), "Die neue Sprache erscheint ab dem nächsten Bildschirm.");
  key("Left");
  key("Left");
  EXPECT_EQ(options()->language, "");
  std::string error;
  // The catalogue outlives the test, and the system's language need not be English. Without this
  // line, later tests that compare English labels could fail.
  ASSERT_TRUE(platform::Catalogue::use("en", error));
}

// The accessibility page, opened from beside the controls page: each of its
// choosers changes its option, and Back returns to the options.
TEST_F(OptionsScreenTest, TheAccessibilityPageChangesItsOptions) {
  // Rumble and force feedback are compared exactly, which works because 0.75 and 0 have exact
  // float values.
  const Control controls[] = {
      {"AssistMoreTime", 0, "Right", [](const PlayerOptions& o) { return o.assistMoreTime; }, "<   On   >"},
      {"ColourBlind", 1, "Left",
       [](const PlayerOptions& o) { return o.colourBlind == PlayerOptions::ColourBlind::Tritanopia; },
       "<   Tritanopia   >"},
      {"ReduceMotion", 2, "Return", [](const PlayerOptions& o) { return o.reduceMotion; }, "<   On   >"},
      {"PedalMode", 3, "Right", [](const PlayerOptions& o) { return o.pedalMode == PlayerOptions::PedalMode::Toggle; },
       "<   Press to latch   >"},
      {"HighContrastHud", 4, "Left", [](const PlayerOptions& o) { return o.highContrastHud; }, "<   On   >"},
      {"Rumble", 5, "Left", [](const PlayerOptions& o) { return o.rumble == 0.75f; }, "<   75%   >"},
      {"ForceFeedback", 6, "Right", [](const PlayerOptions& o) { return o.forceFeedback == 0.0f; }, "<   Off   >"},
  };
  for (const Control& c : controls) {
    SCOPED_TRACE(c.button);
    PlayerOptions::reset();
    openOptions();
    // Nine presses reach the back button, and two to the left pass the controls button to the
    // accessibility button.
    for (int i = 0; i < 9; ++i) key("Down");
    key("Left");
    key("Left");
    ASSERT_EQ(focused(), "AccessBtn");
    key("Return");
    ASSERT_TRUE(isShown("accessPanel"));
    for (int i = 0; i < c.downs; ++i) key("Down");
    ASSERT_EQ(focused(), c.button);
    EXPECT_FALSE(c.changed(*options()));
    key(c.key);
    EXPECT_TRUE(c.changed(*options()));
    EXPECT_EQ(text(std::string(c.button) + "Value"), c.shows);
    key("Escape");
    EXPECT_FALSE(isShown("accessPanel"));
    EXPECT_TRUE(isShown("optionsPanel"));
    EXPECT_EQ(focused(), "AccessBtn");
    // The first of these two leaves the options for the settings, the second leaves the settings
    // for the main menu, where openOptions() has to start.
    key("Escape");
    key("Escape");
    ASSERT_TRUE(isShown("mainMenuPanel"));
  }
}

// The wheel page, from the controls page: without a wheel it says so; its
// choosers map the axes all the same, and Back returns to the controls.
TEST_F(OptionsScreenTest, TheWheelPageMapsAnAxisAndSaysWhenNoWheelIsThere) {
  openControls();
  // Up to 25 presses down and then up to 5 to the left, stopping as soon as the button has the
  // focus. The limit turns a button that cannot be reached into a failed ASSERT instead of an
  // endless loop.
  for (int i = 0; i < 30 && focused() != "WheelBtn"; ++i) key(i < 25 ? "Down" : "Left");
  ASSERT_EQ(focused(), "WheelBtn");
  key("Return");
  ASSERT_TRUE(isShown("wheelPanel"));
  EXPECT_EQ(focused(), "WheelSteerAxis");
  frames(1);
  EXPECT_EQ(text("WheelStatus"), "No wheel found: plug one in (a wheel SDL sees as a joystick)");
  // Opening the page stores no mapping; the first change creates it. That press picks axis 0,
  // which the label shows as "Axis 1" because it counts from one.
  EXPECT_FALSE(options()->wheel.has_value());
  key("Right");
  ASSERT_TRUE(options()->wheel.has_value());
  EXPECT_EQ(options()->wheel->steer.axis, 0);
  EXPECT_EQ(text("WheelSteerAxisValue"), "<   Axis 1   >");
  key("Escape");
  EXPECT_FALSE(isShown("wheelPanel"));
  EXPECT_TRUE(isShown("controlsPanel"));
  EXPECT_EQ(focused(), "WheelBtn");
}

TEST_F(OptionsScreenTest, WindowSizesAreThoseThatFitTheScreen) {
  // Set before the page opens, so that the sizes on offer are limited by it. From 1366 x 768, the
  // largest that fits, the next press goes round to 1024 x 768.
  platform::Application::setScreenSize(platform::WindowSize{1366, 768});
  openOptions();
  for (int i = 0; i < 3; ++i) key("Down");
  ASSERT_EQ(focused(), "Resolution");
  EXPECT_EQ(text("ResolutionValue"), "<   1280 x 720   >");
  key("Right");
  EXPECT_EQ(text("ResolutionValue"), "<   1366 x 768   >");
  key("Right");
  EXPECT_EQ(text("ResolutionValue"), "<   1024 x 768   >") << "round, past nothing larger than the screen";
}

TEST_F(OptionsScreenTest, ARecordedKeyDrivesTheOldOneNoLongerDoesAndDefaultsComeBack) {
  openControls();
  key("Down");
  ASSERT_EQ(focused(), "Key:brake");
  key("Return");
  EXPECT_EQ(text("KeyLabel:brake"), "Press a key...");
  key("Up");  // taken as the answer: the focus stays put
  EXPECT_EQ(focused(), "Key:brake");
  // The new key takes the place of the first one and the second stays: S, Down becomes Up, Down.
  // Throttle, which had Up, receives the displaced S in its place, so neither action loses a key
  // and no key drives both.
  EXPECT_EQ(options()->keys.at("brake"), (std::vector<std::string>{"Up", "Down"}));
  EXPECT_EQ(options()->keys.at("throttle"), (std::vector<std::string>{"W", "S"})) << "throttle had Up: swapped";
  EXPECT_EQ(text("KeyLabel:throttle"), "W, S");
  EXPECT_EQ(text("OptionsNote"), "Brake / reverse is now Up; Throttle had it and now has W, S");

  // What the bus reads, without a frame for the menu to move its focus by.
  Input::setKey("Up", true);
  EXPECT_TRUE(InputBindings::held("brake"));
  EXPECT_FALSE(InputBindings::held("throttle"));
  Input::endFrame();
  Input::setKey("Up", false);
  Input::setKey("S", true);
  EXPECT_TRUE(InputBindings::held("throttle"));
  EXPECT_FALSE(InputBindings::held("brake")) << "S left the brake";
  // Lets go of S and clears the direct input before the test goes back to moving through the menu
  // with key().
  Input::reset();

  key("Right");
  ASSERT_EQ(focused(), "Pad:brake");
  key("Return");
  pad("rightshoulder");
  // Only buttons are stored in the options. The trigger is not among them, yet the label lists it
  // first, so one stored button gives two names.
  EXPECT_EQ(options()->gamepad.at("brake"), std::vector<std::string>{"rightshoulder"});
  EXPECT_EQ(text("PadLabel:brake"), "LT, RB") << "the trigger brakes still";

  for (int i = 0; i < 25; ++i) key("Down");
  ASSERT_EQ(focused(), "ControlsBackBtn");
  key("Left");
  ASSERT_EQ(focused(), "RestoreDefaultControls");
  key("Return");
  EXPECT_EQ(options()->keys, PlayerOptions::defaultKeys());
  EXPECT_EQ(options()->gamepad, PlayerOptions::defaultGamepad());
  EXPECT_EQ(text("KeyLabel:brake"), "S, Down");
}

TEST_F(OptionsScreenTest, ThePadRowsShowTheTriggersAndSticksThatDriveBesideTheButtons) {
  openControls();
  // Both steering directions share one stick, and so do both looking directions. The horn has no
  // button, trigger or stick by default and shows a dash.
  const std::pair<const char*, const char*> rows[] = {{"throttle", "RT"},           {"brake", "LT"},
                                                      {"steer-left", "Left stick"}, {"steer-right", "Left stick"},
                                                      {"look-left", "Right stick"}, {"look-right", "Right stick"},
                                                      {"handbrake", "A"},           {"horn", "-"},
                                                      {"menu-up", "D-pad up"}};
  for (const auto& [action, shown] : rows) {
    EXPECT_EQ(text(std::string("PadLabel:") + action), shown) << action;
  }
}

TEST_F(OptionsScreenTest, AKeyPressedWhileWaitingForAPadButtonChangesNothing) {
  openControls();
  key("Right");
  ASSERT_EQ(focused(), "Pad:throttle");
  key("Return");
  EXPECT_EQ(text("PadLabel:throttle"), "Press a button...");
  // Escape is also the back key, so while a button is awaited it must end only the waiting. The
  // same key closes the page a few lines below, once nothing is being recorded.
  key("Escape");  // the keyboard: given up, and not back either
  EXPECT_TRUE(isShown("controlsPanel"));
  EXPECT_EQ(text("PadLabel:throttle"), "RT");
  EXPECT_EQ(text("OptionsNote"), "Nothing changed");
  EXPECT_EQ(options()->gamepad, PlayerOptions::defaultGamepad());
  key("Escape");
  EXPECT_FALSE(isShown("controlsPanel")) << "back works again";
}

// A windowed run: the player's own file, broken or out of reach.
class OptionsFileTest : public OptionsScreenTest {
 protected:
  void SetUp() override {
    // The process id and the test name keep the folders apart when tests run at the same time.
    dir = fs::temp_directory_path() / ("sd-options-screen-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir / "shuttle-duty");
    // Set before the menu starts, so that no options path is worked out from the player's real
    // configuration folder.
    EnvGuard::set("XDG_CONFIG_HOME", dir.string());
    OptionsScreenTest::SetUp();
    platform::Application::setHeadless(false);
    // Forgets what the headless start loaded. The options are read again when next asked for, so a
    // test can still write its file after SetUp.
    PlayerOptions::reset();
  }
  void TearDown() override {
    // Runs before the folder is deleted: it drops the options and turns headless mode back on
    // while their folder still exists.
    OptionsScreenTest::TearDown();
    fs::remove_all(dir);
  }
  // Returns the raw text, or an empty string if the file cannot be opened, so a missing file shows
  // up as a failed comparison.
  static std::string contents(const fs::path& path) {
    std::stringstream s;
    s << std::ifstream(path).rdbuf();
    return s.str();
  }
  EnvGuard env{{"XDG_CONFIG_HOME"}};
  fs::path dir;
};

TEST_F(OptionsFileTest, ABrokenFileShowsTheDefaultsAndIsKeptAsideAtTheFirstChange) {
  const fs::path file = dir / "shuttle-duty" / "options.json";
  // The temporary stream closes at the end of this statement, so the whole file is on disk before
  // the menu reads it. The volume is valid and the scale is not, and the one bad value is enough
  // to reject both.
  std::ofstream(file) << R"({"musicVolume": 0.2, "uiScale": "big"})";
  openOptions();
  EXPECT_EQ(text("MusicVolumeValue"), "100%") << "nothing of a broken file is used";
  EXPECT_EQ(text("UiScaleValue"), "<   100%   >");
  key("Down");
  key("Left");
  EXPECT_EQ(contents(file.string() + ".broken"), R"({"musicVolume": 0.2, "uiScale": "big"})");
  // 0.9 shows that the step started from the default of 1.0. Had the 0.2 from the broken file been
  // used, one step down would have given 0.1.
  EXPECT_NE(contents(file).find("\"musicVolume\": 0.9"), std::string::npos) << contents(file);
  EXPECT_TRUE(logged("Options file not used: " + file.string() + ": uiScale: must be a number from 0.5 to 3"));
}

TEST_F(OptionsFileTest, ValuesFromTheFileThatNoChoiceOffersAreShownAndSteppedFrom) {
  // All three values are accepted, but none is one that the page itself offers. The volume moves
  // to the next tenth, from 0.25 to 0.3 and not to 0.35, and the resolution goes from 800 x 600 to
  // the chooser's 1024 x 768.
  std::ofstream(dir / "shuttle-duty" / "options.json")
      << R"({"resolution": "800x600", "uiScale": 2.5, "effectsVolume": 0.25})";
  openOptions();
  EXPECT_EQ(text("EffectsVolumeValue"), "25%");
  EXPECT_EQ(text("ResolutionValue"), "<   800 x 600   >");
  EXPECT_EQ(text("UiScaleValue"), "<   100%   >") << "the canvas makes no more of 2.5";
  key("Right");
  EXPECT_FLOAT_EQ(options()->effectsVolume, 0.3f) << "to the next whole step";
  for (int i = 0; i < 3; ++i) key("Down");
  key("Right");
  EXPECT_EQ(options()->resolution.text(), "1024x768");
}

TEST_F(OptionsFileTest, AChangeThatCannotBeSavedSaysSoAndShowsWhatIsInForce) {
  fs::remove_all(dir / "shuttle-duty");
  // With a plain file in the folder's place, options.json cannot be created beneath it. Unlike
  // removed write permission, this also fails for a user with full rights.
  std::ofstream(dir / "shuttle-duty") << "a file where the folder should be";
  openOptions();
  key("Left");
  // A failed save leaves the old value in force, and the label must return to it instead of
  // showing the 90% that was asked for.
  EXPECT_FLOAT_EQ(options()->effectsVolume, 1.0f);
  EXPECT_EQ(text("EffectsVolumeValue"), "100%");
  EXPECT_EQ(text("OptionsNote"),
            "Could not save the options: " + (dir / "shuttle-duty" / "options.json").string() + " cannot be written");
}

}  // namespace
