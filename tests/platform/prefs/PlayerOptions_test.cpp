/*
 * Checks how player options are read, refused, saved and rebound. Tests either call read() and
 * write() on a path of their own, which report through an error text, or go through get() and
 * save(), which share one set of options for the process and use the file under XDG_CONFIG_HOME.
 * reset() drops that shared set, so the next get() loads again. The fixture points the variable at
 * a folder of the test's own and collects log lines. A table at the end covers rebind(), which
 * works on a PlayerOptions object without any file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/prefs/EnvGuard.h"
#include "platform/prefs/PlayerOptions.h"

using namespace platform;
namespace fs = std::filesystem;
using Quality = PlayerOptions::Quality;
using CameraView = PlayerOptions::CameraView;

namespace {

// Gives a test its own config folder, a fresh shared set of options and a log it can read.
class PlayerOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep runs side by side out of each other's folder. The name of a
    // table test has a slash in it, such as "/0", so this can be more than one level deep.
    dir = fs::temp_directory_path() / ("sd-options-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    EnvGuard::set("XDG_CONFIG_HOME", dir.string());
    // After the variable is set, so that the next load looks in the new folder.
    PlayerOptions::reset();
    // The sink holds on to this fixture, so TearDown() must take it out before the fixture goes.
    Log::setSink([this](const std::string& line) { logs.push_back(line); });
  }
  void TearDown() override {
    // Undoes the headless test's switch, which would keep later tests from reading their files.
    Application::setHeadless(false);
    Log::setSink(nullptr);
    PlayerOptions::reset();
    fs::remove_all(dir);
  }
  // Writes a file for read() to be given by path. It is not the one get() loads, which lies in the
  // shuttle-duty folder below. The stream is a temporary, closed at the end of its statement, so
  // the text is on disk before the path is returned.
  std::string file(const std::string& content) {
    const fs::path path = dir / "options.json";
    std::ofstream(path) << content;
    return path.string();
  }
  // Gives an empty string for a file that cannot be opened, so a missing file fails a comparison
  // instead of throwing.
  static std::string contents(const fs::path& path) {
    std::stringstream s;
    s << std::ifstream(path).rdbuf();
    return s.str();
  }

  // Made along with the fixture, and so before SetUp() changes the variable it names.
  EnvGuard env{{"XDG_CONFIG_HOME"}};
  fs::path dir;
  std::vector<std::string> logs;
};

// A missing file is no error: the error text stays empty.
TEST_F(PlayerOptionsTest, NoFileGivesTheDefaults) {
  std::string error;
  const PlayerOptions o = PlayerOptions::read((dir / "options.json").string(), error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(o.effectsVolume, 1.0f);
  EXPECT_EQ(o.musicVolume, 1.0f);
  EXPECT_FALSE(o.fullscreen);
  EXPECT_EQ(o.resolution.text(), "1280x720");
  EXPECT_TRUE(o.vsync);
  EXPECT_EQ(o.quality, Quality::Medium);
  EXPECT_EQ(o.uiScale, 1.0f);
  EXPECT_EQ(o.cameraView, CameraView::ChaseNear);
  EXPECT_TRUE(o.ghostBus);
  EXPECT_TRUE(o.hints);
  EXPECT_FALSE(o.assistMoreTime);
  EXPECT_EQ(o.colourBlind, PlayerOptions::ColourBlind::Off);
  EXPECT_FALSE(o.reduceMotion);
  EXPECT_EQ(o.pedalMode, PlayerOptions::PedalMode::Hold);
  EXPECT_FALSE(o.highContrastHud);
  EXPECT_EQ(o.rumble, 1.0f);
  EXPECT_FALSE(o.wheel.has_value());
  EXPECT_EQ(o.forceFeedback, 1.0f);
  EXPECT_EQ(o.keys.at("pause"), std::vector<std::string>{"Escape"});
  EXPECT_EQ(o.gamepad.at("handbrake"), std::vector<std::string>{"a"});
  // Each action has an entry, if only an empty list, so looking one up with at() does not throw.
  EXPECT_EQ(o.keys.size(), PlayerOptions::actions().size());
  EXPECT_EQ(o.gamepad.size(), PlayerOptions::actions().size());
  EXPECT_EQ(PlayerOptions::file(), (dir / "shuttle-duty" / "options.json").string());
}

// The values set here all differ from the defaults, so a field that write() or read() left out
// would come back as its default and fail.
TEST_F(PlayerOptionsTest, WhatIsWrittenIsReadBack) {
  PlayerOptions o;
  o.effectsVolume = 0.25f;
  o.musicVolume = 0.0f;
  o.fullscreen = true;
  o.resolution = {1920, 1080};
  o.vsync = false;
  o.quality = Quality::High;
  o.uiScale = 2.0f;
  o.cameraView = CameraView::TopDown;
  o.ghostBus = false;
  o.hints = false;
  o.assistMoreTime = true;
  o.colourBlind = PlayerOptions::ColourBlind::Tritanopia;
  o.reduceMotion = true;
  o.pedalMode = PlayerOptions::PedalMode::Toggle;
  o.highContrastHud = true;
  o.rumble = 0.25f;
  o.forceFeedback = 0.5f;
  // In the order steer, throttle, brake, each as axis, invert, dead zone, range. An axis of -1
  // means none.
  o.wheel = PlayerOptions::WheelMapping{{0, true, 0.1f, 0.5f}, {2, false, 0.0f, 1.0f}, {-1, false, 0.05f, 1.0f}};
  o.language = "zh_CN";
  o.keys["horn"] = {"J", "Keypad 5"};
  // An action unbound on purpose must come back empty and not get its default again.
  o.gamepad["camera"] = {};
  std::string error;
  // The folder "deep" does not exist yet; write() has to make it.
  const std::string path = (dir / "deep" / "options.json").string();
  ASSERT_TRUE(o.write(path, error)) << error;
  const PlayerOptions back = PlayerOptions::read(path, error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(back.effectsVolume, 0.25f);
  EXPECT_EQ(back.musicVolume, 0.0f);
  EXPECT_TRUE(back.fullscreen);
  EXPECT_EQ(back.resolution.text(), "1920x1080");
  EXPECT_FALSE(back.vsync);
  EXPECT_EQ(back.quality, Quality::High);
  EXPECT_EQ(back.uiScale, 2.0f);
  EXPECT_EQ(back.cameraView, CameraView::TopDown);
  EXPECT_FALSE(back.ghostBus);
  EXPECT_FALSE(back.hints);
  EXPECT_TRUE(back.assistMoreTime);
  EXPECT_EQ(back.colourBlind, PlayerOptions::ColourBlind::Tritanopia);
  EXPECT_TRUE(back.reduceMotion);
  EXPECT_EQ(back.pedalMode, PlayerOptions::PedalMode::Toggle);
  EXPECT_TRUE(back.highContrastHud);
  EXPECT_EQ(back.rumble, 0.25f);
  EXPECT_EQ(back.forceFeedback, 0.5f);
  ASSERT_TRUE(back.wheel.has_value());
  EXPECT_EQ(back.wheel->steer.axis, 0);
  EXPECT_TRUE(back.wheel->steer.invert);
  EXPECT_EQ(back.wheel->steer.deadZone, 0.1f);
  EXPECT_EQ(back.wheel->steer.range, 0.5f);
  EXPECT_EQ(back.wheel->throttle.axis, 2);
  EXPECT_EQ(back.wheel->brake.axis, -1);
  // Choices are stored as words, not as the enum's numbers.
  EXPECT_NE(contents(path).find("\"colourBlind\": \"tritanopia\""), std::string::npos);
  EXPECT_EQ(back.language, "zh_CN");
  EXPECT_EQ(back.keys, o.keys);
  EXPECT_EQ(back.gamepad, o.gamepad);
  EXPECT_NE(contents(path).find("\"graphicsQuality\": \"high\""), std::string::npos) << contents(path);
  // No half-written neighbour may stay behind. SavingNeverWritesThroughAPlantedLink puts a link at
  // this same name.
  EXPECT_FALSE(fs::exists(path + ".partial"));
}

// Defaults are filled in action by action: a "keys" object that names only horn replaces horn's
// list and leaves throttle with W and Up. Names are taken in any case and kept in SDL's spelling.
TEST_F(PlayerOptionsTest, AFileGivesOnlyWhatItNames) {
  std::string error;
  const PlayerOptions o = PlayerOptions::read(
      file(R"({"graphicsQuality": "low", "keys": {"horn": ["return", "space"]}, "gamepad": {"pause": ["BACK"]}})"),
      error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(o.quality, Quality::Low);
  EXPECT_EQ(o.musicVolume, 1.0f);
  EXPECT_EQ(o.keys.at("horn"), (std::vector<std::string>{"Return", "Space"})) << "SDL's own spelling";
  EXPECT_EQ(o.keys.at("throttle"), (std::vector<std::string>{"W", "Up"}));
  EXPECT_EQ(o.gamepad.at("pause"), std::vector<std::string>{"back"});
  EXPECT_EQ(o.gamepad.at("press"), std::vector<std::string>{"a"});
  EXPECT_EQ(o.language, "") << "the system's language unless the file names one";
  EXPECT_EQ(PlayerOptions::read(file(R"({"language": "pt_BR"})"), error).language, "pt_BR");
  EXPECT_EQ(error, "");
}

struct Broken {
  const char* content;
  const char* error;  // after "path: "
};

// Takes the folder and file() from the options fixture and adds the table.
class BrokenOptionsFile : public PlayerOptionsTest, public ::testing::WithParamInterface<Broken> {};

// A good "high" stands ahead of the broken field. Getting Medium back shows that one bad field
// throws out the whole file, including what was read before it.
TEST_P(BrokenOptionsFile, IsNamedWithItsFieldAndTheDefaultsAreUsed) {
  std::string error;
  // The last row, for one, gives {"graphicsQuality": "high", "volume": 1}. In the row for
  // graphicsQuality the key stands twice, and the later value is the one refused.
  const std::string path = file(std::string(R"({"graphicsQuality": "high", )") + GetParam().content + "}");
  const PlayerOptions o = PlayerOptions::read(path, error);
  EXPECT_EQ(error, path + ": " + GetParam().error);
  EXPECT_EQ(o.quality, Quality::Medium) << "nothing of a broken file is used";
}

// The error gives the path to the fault, with list places counted from 0: in ["H", "NoSuchKey"]
// the second name is horn[1]. Types are strict, so 1 is not taken for true. Key and button names
// are kept apart, so Escape is refused as a button. A number too big for a double fails the parse
// itself, which is why that row names the whole file and no field.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenOptionsFile,
    ::testing::Values(
        Broken{R"("effectsVolume": 1.5)", "effectsVolume: must be a number from 0 to 1"},
        Broken{R"("musicVolume": "loud")", "musicVolume: must be a number from 0 to 1"},
        Broken{R"("musicVolume": 1e400)", "(whole file): must be a JSON object"},  // out of a double's range
        Broken{R"("fullscreen": 1)", "fullscreen: must be true or false"},
        Broken{R"("resolution": "99999999999x720")", "resolution: must be a text WxH, 160x120 to 16384x16384"},
        Broken{R"("resolution": [1280, 720])", "resolution: must be a text WxH, 160x120 to 16384x16384"},
        Broken{R"("vsync": null)", "vsync: must be true or false"},
        Broken{R"("graphicsQuality": "ultra")", R"(graphicsQuality: must be "low", "medium" or "high")"},
        Broken{R"("uiScale": 0.1)", "uiScale: must be a number from 0.5 to 3"},
        Broken{R"("cameraView": 2)", R"(cameraView: must be "chase-near", "chase-far", "cockpit" or "top-down")"},
        Broken{R"("keys": ["W"])", "keys: must be an object of action: [names]"},
        Broken{R"("keys": {"fly": ["F"]})", "keys.fly: unknown action"},
        Broken{R"("keys": {"horn": "H"})", "keys.horn: must be a list of key names"},
        Broken{R"("keys": {"horn": ["H", "NoSuchKey"]})", "keys.horn[1]: must be one of SDL's key names"},
        Broken{R"("gamepad": {"pause": ["Escape"]})",
               "gamepad.pause[0]: must be one of SDL's game-controller button names"},
        Broken{R"("ghostBus": "on")", "ghostBus: must be true or false"},
        Broken{R"("hints": 1)", "hints: must be true or false"},
        Broken{R"("assistMoreTime": "yes")", "assistMoreTime: must be true or false"},
        Broken{R"("colourBlind": "red")",
               R"(colourBlind: must be "off", "deuteranopia", "protanopia" or "tritanopia")"},
        Broken{R"("reduceMotion": 0)", "reduceMotion: must be true or false"},
        Broken{R"("pedalMode": "latch")", R"(pedalMode: must be "hold" or "toggle")"},
        Broken{R"("highContrastHud": "on")", "highContrastHud: must be true or false"},
        Broken{R"("rumble": 2)", "rumble: must be a number from 0 to 1"},
        Broken{R"("forceFeedback": -0.5)", "forceFeedback: must be a number from 0 to 1"},
        Broken{R"("wheel": [0])", "wheel: must be an object of steer, throttle, brake"},
        Broken{R"("wheel": {"clutch": {}})", "wheel.clutch: unknown control (steer, throttle or brake)"},
        Broken{R"("wheel": {"steer": {"axis": 16}})", "wheel.steer.axis: must be a whole number from -1 (none) to 15"},
        Broken{R"("wheel": {"brake": {"deadZone": 0.9}})", "wheel.brake.deadZone: must be a number from 0 to 0.5"},
        Broken{R"("wheel": {"brake": {"range": 0}})", "wheel.brake.range: must be a number from 0.1 to 1"},
        Broken{R"("wheel": {"steer": {"invert": 1}})", "wheel.steer.invert: must be true or false"},
        Broken{R"("wheel": {"steer": {"gain": 1}})",
               "wheel.steer.gain: unknown field (axis, invert, deadZone or range)"},
        Broken{R"("language": "German")",
               R"(language: must be "" (as the system says) or a language code such as "de" or "pt_BR")"},
        Broken{R"("language": "pt_br")",
               R"(language: must be "" (as the system says) or a language code such as "de" or "pt_BR")"},
        Broken{R"("language": 7)",
               R"(language: must be "" (as the system says) or a language code such as "de" or "pt_BR")"},
        Broken{R"("volume": 1)", "volume: unknown field"}));

// Text cut off in the middle cannot be parsed, so there is no field to name.
TEST_F(PlayerOptionsTest, NotAnObjectIsNamedAsTheWholeFile) {
  std::string error;
  const std::string path = file("{\"vsync\": tru");
  PlayerOptions::read(path, error);
  EXPECT_EQ(error, path + ": (whole file): must be a JSON object");
}

TEST_F(PlayerOptionsTest, GetReadsTheFileOnceAndSaveKeepsABrokenOne) {
  fs::create_directories(dir / "shuttle-duty");
  const fs::path path = dir / "shuttle-duty" / "options.json";
  std::ofstream(path) << R"({"uiScale": 9})";
  // Held through the whole test, to show further down that save() leaves it alone.
  const auto first = PlayerOptions::get();
  EXPECT_EQ(first->uiScale, 1.0f);
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0], "Options file not used: " + path.string() + ": uiScale: must be a number from 0.5 to 3");
  // The same object, not merely equal options.
  EXPECT_EQ(PlayerOptions::get(), first) << "read once";

  PlayerOptions changed = *first;
  changed.cameraView = CameraView::Cockpit;
  ASSERT_TRUE(PlayerOptions::save(changed));
  EXPECT_EQ(PlayerOptions::get()->cameraView, CameraView::Cockpit);
  // save() puts a new object in force and does not edit the one handed out, so code holding an
  // older one sees no change under its hands.
  EXPECT_EQ(first->cameraView, CameraView::ChaseNear) << "a snapshot stays as it was";
  // The player's unusable file is moved aside under a new name before its place is taken, so its
  // text is not lost.
  EXPECT_EQ(contents(path.string() + ".broken"), R"({"uiScale": 9})");
  // Forces a load from disk, which shows that the change was written and not just kept in memory.
  PlayerOptions::reset();
  EXPECT_EQ(PlayerOptions::get()->cameraView, CameraView::Cockpit);
  EXPECT_EQ(logs.size(), 2u) << logs.back();
}

TEST_F(PlayerOptionsTest, SaveThatCannotWriteSaysSoAndChangesNothing) {
  // With a plain file of that name in the way, the options folder cannot be made and the save has
  // to fail.
  std::ofstream(dir / "shuttle-duty") << "a file where the folder should be";
  PlayerOptions changed;
  changed.quality = Quality::Low;
  EXPECT_FALSE(PlayerOptions::save(changed));
  // A failed save must not put the new options in force either.
  EXPECT_EQ(PlayerOptions::get()->quality, Quality::Medium);
  // Stops the test here if there are no lines, since back() on an empty vector is undefined.
  ASSERT_FALSE(logs.empty());
  EXPECT_NE(logs.back().find("Options not saved: "), std::string::npos) << logs.back();
}

TEST_F(PlayerOptionsTest, HeadlessRunsNeitherReadNorWriteTheFile) {
  fs::create_directories(dir / "shuttle-duty");
  std::ofstream(dir / "shuttle-duty" / "options.json") << R"({"graphicsQuality": "low"})";
  // Set before the first get(), because what that loads is kept until a reset.
  Application::setHeadless(true);
  EXPECT_EQ(PlayerOptions::get()->quality, Quality::Medium);
  PlayerOptions high;
  high.quality = Quality::High;
  // Counts as a success though nothing reaches the disk: the options are in force for this process
  // only.
  EXPECT_TRUE(PlayerOptions::save(high));
  EXPECT_EQ(PlayerOptions::get()->quality, Quality::High);
  Application::setHeadless(false);
  EXPECT_EQ(contents(dir / "shuttle-duty" / "options.json"), R"({"graphicsQuality": "low"})") << "not written";
  // Drops the High kept in memory. With headless off, the file is read at last and gives its own
  // Low.
  PlayerOptions::reset();
  EXPECT_EQ(PlayerOptions::get()->quality, Quality::Low);
}

}  // namespace

namespace {
using Device = PlayerOptions::Device;
using Names = std::vector<std::string>;

// One call of rebind() on default options: what goes in, what it returns, and the lists of two
// actions afterwards.
struct Rebinding {
  const char* why;
  Device device;
  const char* action;
  const char* name;
  const char* loser;  // the action that had it, or ""
  Names after;        // the action's names
  const char* other;  // an action to look at afterwards
  Names otherAfter;
};

class RebindingTest : public ::testing::TestWithParam<Rebinding> {};

// The new name takes the first place in the action's list and the old first name goes to the
// action that lost it. Throttle starts as W, Up and brake as S, Down; giving S to throttle leaves
// S, Up and W, Down, and brake is returned as the loser.
TEST_P(RebindingTest, TakesTheFirstPlaceAndSwapsWithWhatHadIt) {
  const Rebinding& c = GetParam();
  PlayerOptions o;
  EXPECT_EQ(o.rebind(c.device, c.action, c.name), c.loser) << c.why;
  // Keys and buttons live in separate maps, and only the one for the device is looked at.
  const auto& bindings = c.device == Device::Keyboard ? o.keys : o.gamepad;
  EXPECT_EQ(bindings.at(c.action), c.after) << c.why;
  EXPECT_EQ(bindings.at(c.other), c.otherAfter) << c.why;
}

// Two actions clash only where they can be used at the same time: horn may share Return with
// press, and camera may share a with it, since press belongs to the menus. The row for fullscreen
// clashes in both places. Its old key can go to just one loser, so back, the one returned, gets it
// and pause is left empty. Horn has no button to give in exchange, so camera ends up with none.
INSTANTIATE_TEST_SUITE_P(
    Table, RebindingTest,
    ::testing::Values(
        Rebinding{"a free key", Device::Keyboard, "horn", "J", "", {"J"}, "pause", {"Escape"}},
        Rebinding{"a driving key: swapped",
                  Device::Keyboard,
                  "throttle",
                  "S",
                  "brake",
                  {"S", "Up"},
                  "brake",
                  {"W", "Down"}},
        Rebinding{"a menu key is free while driving",
                  Device::Keyboard,
                  "horn",
                  "Return",
                  "",
                  {"Return"},
                  "press",
                  {"Return"}},
        Rebinding{"its own second: moved first",
                  Device::Keyboard,
                  "throttle",
                  "Up",
                  "",
                  {"Up", "W"},
                  "menu-up",
                  {"Up"}},
        Rebinding{"unbound before: the other lets go", Device::Gamepad, "horn", "y", "camera", {"y"}, "camera", {}},
        Rebinding{"everywhere: the first swaps, the next lets go",
                  Device::Keyboard,
                  "fullscreen",
                  "Escape",
                  "back",
                  {"Escape"},
                  "pause",
                  {}},
        Rebinding{"pad buttons: swapped", Device::Gamepad, "back", "a", "press", {"a"}, "press", {"b"}},
        Rebinding{"pad, another place: kept", Device::Gamepad, "camera", "a", "handbrake", {"a"}, "press", {"a"}}));

// The second broken file must not overwrite the copy of the first, so it gets a numbered name.
TEST_F(PlayerOptionsTest, EachBrokenFileIsKept) {
  fs::create_directories(dir / "shuttle-duty");
  const fs::path path = dir / "shuttle-duty" / "options.json";
  for (const char* broken : {R"({"musicVolume": 2})", R"({"uiScale": "big"})"}) {
    // Truncates, so in the second round it replaces the good file that the first round saved.
    std::ofstream(path) << broken;
    // Without this, get() would hand back the options already loaded and never look at the new
    // broken file.
    PlayerOptions::reset();
    ASSERT_TRUE(PlayerOptions::save(*PlayerOptions::get()));
  }
  EXPECT_EQ(contents(path.string() + ".broken"), R"({"musicVolume": 2})");
  EXPECT_EQ(contents(path.string() + ".broken-2"), R"({"uiScale": "big"})");
}

// Opening a pipe nobody writes to would block, and a device such as /dev/zero has no end to read
// to. So read() has to find out what kind of file it has before it reads.
TEST_F(PlayerOptionsTest, AFileThatIsNoFileIsNotWaitedOn) {
  fs::create_directories(dir / "shuttle-duty");
  const fs::path path = dir / "shuttle-duty" / "options.json";
  ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
  std::string error;
  EXPECT_EQ(PlayerOptions::read(path.string(), error).quality, Quality::Medium);
  EXPECT_EQ(error, path.string() + ": (whole file): it is a pipe, not a file");
  // The name must be free again, as create_symlink() fails on one that exists.
  fs::remove(path);
  // The check follows the link: the error names the device behind it.
  fs::create_symlink("/dev/zero", path);
  PlayerOptions::read(path.string(), error);
  EXPECT_EQ(error, path.string() + ": (whole file): it is a device, not a file");
}

// A link lies ready at the name used while saving. Opening it for writing would empty the file it
// points to, so the save has to put a file of its own there instead.
TEST_F(PlayerOptionsTest, SavingNeverWritesThroughAPlantedLink) {
  fs::create_directories(dir / "shuttle-duty");
  const fs::path path = dir / "shuttle-duty" / "options.json";
  std::ofstream(dir / "victim") << "the player's own";
  fs::create_symlink(dir / "victim", path.string() + ".partial");
  ASSERT_TRUE(PlayerOptions::save(PlayerOptions()));
  EXPECT_EQ(contents(dir / "victim"), "the player's own");
  // Had the link itself been renamed into place, the options path would now lead to the victim.
  EXPECT_FALSE(fs::is_symlink(path));
  std::string error;
  PlayerOptions::read(path.string(), error);
  EXPECT_EQ(error, "");
}

}  // namespace
