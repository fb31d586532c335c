/*
 * Runs the whole application in-process through App::run and judges it by its exit code, its
 * captured output and the files it leaves behind. Each test registers scenes with the shared
 * Engine, fills in an Options and captures the streams around the run; scripted tests do this
 * through the fixture's run(), the others by hand. Engine, PlayerOptions and GraphicsQuality hold
 * state for the whole process, so tests reset them between runs or the next run would start from
 * the last one's settings. Tests that must open a window skip themselves when DISPLAY is not set.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <tuple>

#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/prefs/EnvGuard.h"
#include "platform/prefs/ForeignStore.h"
#include "platform/prefs/PlayerOptions.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Global because the scene builder hands the test no way to reach the component. Every Menu scene
// holds a counter, so a test that reads this must zero it just before its run.
int framesSeen = 0;

class FrameCounter : public Behaviour {
 public:
  void update() override { ++framesSeen; }
};

// Makes "late" on its tenth frame and shows "shownLate" on its twentieth.
class LateMaker : public Behaviour {
 public:
  // The increment sits in the first condition, so both tests see the same frame number. Comparing
  // with == makes each event happen once, ten frames apart.
  void update() override {
    if (++frames_ == 10) SceneObject::create("late");
    if (frames_ == 20) shown->setActive(true);
  }
  // Dereferenced on the twentieth update without a check, so whoever adds a LateMaker must set it
  // before then; buildMenu does so in the same statement.
  SceneObject* shown = nullptr;

 private:
  int frames_ = 0;
};

// A menu with a button that shows a panel, a button under a cover, a name
// shared by a shown and a hidden object, two objects of one name, and
// objects that come and show later.
void buildMenu(Scene& scene, std::shared_ptr<void>) {
  scene.create("counter").add<FrameCounter>();
  auto& shownLate = scene.create("shownLate");
  shownLate.setActive(false);
  scene.create("maker").add<LateMaker>().shown = &shownLate;
  auto& panel = scene.create("panel");
  panel.add<Text>().text = "Hello, Soldier";
  panel.setActive(false);
  auto& button = scene.create("ShowBtn").add<Button>();
  button.size = {200.0f, 80.0f};
  // The callback holds a reference to the panel and runs long after buildMenu has returned, so the
  // panel has to live as long as the button can be tapped. Its log line lets a script count taps:
  // one tap, one "shown".
  button.onClick.push_back([&panel] {
    panel.setActive(true);
    Log::line("shown");
  });
  auto& covered = scene.create("CoveredBtn").add<Button>();
  // Both buttons have the same anchor and the cover is twice as wide and high, so a tap meant for
  // CoveredBtn lands on the cover. Moving either one changes the result of the tap test.
  covered.setAnchor({0.1f, 0.1f});
  covered.size = {50.0f, 50.0f};
  auto& cover = scene.create("cover").add<Button>();  // made later, so drawn on top
  cover.setAnchor({0.1f, 0.1f});
  cover.size = {100.0f, 100.0f};
  // A hidden namesake. The tap test expects "covered by cover" and not an ambiguity error, so a
  // name must lead to the shown object when just one of that name is shown.
  scene.create("CoveredBtn").setActive(false);
  // Two shown objects of one name leave nothing to choose by, which is what the ambiguity case
  // among the wrong scripts relies on.
  scene.create("twin");
  scene.create("twin");
}

class AppTest : public ::testing::Test {
 protected:
  // The process id and test name keep test processes running side by side out of each other's
  // folders. A parameterised test's name contains a slash, as in ExitsTwoNamingTheLine/0, so the
  // folder may be two levels deep and needs create_directories.
  void SetUp() override {
    Engine::reset();
    dir = fs::temp_directory_path() / ("sd-app-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override {
    Engine::reset();
    fs::remove_all(dir);
  }
  // Runs a script headless from the Menu scene, returns the exit code and leaves standard output
  // in the output member. The file name flow.scn matters, because the expected messages begin with
  // it and a line number. A test may put files in dir / "store" first, and the run then finds them
  // there.
  int run(const std::string& script) {
    const fs::path file = dir / "flow.scn";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // App::run opens the script.
    std::ofstream(file) << script;
    Engine::get().registerScene("Menu", {nullptr, buildMenu});
    Engine::get().registerScene("Other", {nullptr, [](Scene& s, std::shared_ptr<void>) { s.create("other"); }});
    Options options;
    options.headless = true;
    options.script = file.string();
    options.scene = "Menu";
    options.ads = "none";
    options.dataDir = (dir / "store").string();
    options.seconds = 120.0;
    testing::internal::CaptureStdout();
    const int code = App::run(options, {});
    // Ends the capture begun above. Google Test allows one capture of a stream at a time, so every
    // start needs its matching get before the next run.
    output = testing::internal::GetCapturedStdout();
    return code;
  }
  fs::path dir;
  std::string output;
};

TEST_F(AppTest, ScriptTapsWaitsAndExpects) {
  // The order carries the meaning: the panel is hidden until the tap, and the log count of 1 holds
  // only after that one tap. Missing and Nothing are never set, which pins down that an absent
  // number reads as 0 and an absent string as empty.
  EXPECT_EQ(run("expect-scene Menu\n"
                "expect-active panel false\n"
                "tap ShowBtn\n"
                "expect-active panel true\n"
                "expect-text panel \"Hello, Soldier\"\n"
                "expect-log shown\n"
                "expect-log-count shown 1\n"
                "expect-log-count \"never said\" 0\n"
                "prefs-int Coins 500\n"
                "prefs-string UnlockWithVideo true\n"
                "expect-int Coins >= 500\n"
                "expect-int Missing == 0\n"
                "expect-string UnlockWithVideo true\n"
                "expect-string Nothing \"\"\n"
                "wait 0.5\n"
                "expect-timescale 1\n"
                "load Other\n"
                "expect-scene Other\n"
                "print-prefs\n"),
            0)
      << output;
  EXPECT_NE(output.find(R"("scene":"Menu")"), std::string::npos);
  EXPECT_NE(output.find(R"("log":"shown")"), std::string::npos);
  // Coins was stored by prefs-int and prints as a bare number, while UnlockWithVideo was stored by
  // prefs-string and keeps its quotes even though its text is true.
  EXPECT_NE(output.find(R"("prefs":{"Coins":500,"UnlockWithVideo":"true"})"), std::string::npos) << output;
}

// A store made elsewhere: text that is not UTF-8 prints with U+FFFD in place
// of the bad bytes, and a row with no key is left out.
// A wait sees an object made, or shown, frames after it began.
TEST_F(AppTest, WaitUntilFindsWhatComesLater) {
  EXPECT_EQ(run("wait-until late active 1\n"
                "expect-active shownLate false\n"
                "wait-until shownLate active 1\n"
                "wait-until shownLate inactive 0.1\n"),
            1)
      << output;
  EXPECT_EQ(output.find("late did not become active"), std::string::npos) << output;
  EXPECT_EQ(output.find("shownLate did not become active"), std::string::npos) << output;
  EXPECT_NE(output.find("flow.scn:4: wait-until: shownLate did not become inactive in time"), std::string::npos)
      << output;
}

TEST_F(AppTest, PrintPrefsReadsAForeignStoreSafely) {
  // The store has to exist before the run, in the folder that run() passes as dataDir. The rest of
  // the test means nothing without it, hence the ASSERT on writing it.
  fs::create_directories(dir / "store");
  ASSERT_TRUE(writeForeignStore(dir / "store" / "progress.sqlite"));
  EXPECT_EQ(run("print-prefs\n"), 0) << output;
  EXPECT_NE(output.find(R"("Coins":70)"), std::string::npos) << output;
  // The bytes ef bf bd are U+FFFD in UTF-8. The literal is split before the B because B is a
  // hexadecimal digit, and \xbdB would be read as one oversized escape.
  EXPECT_NE(output.find("\"Name\":\"A\xef\xbf\xbd"
                        "B\""),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("\"K\xef\xbf\xbd\":\"k\""), std::string::npos) << output;
  EXPECT_EQ(output.find(R"(:"no key")"), std::string::npos) << output;
  // The row is left out but not silently: the output must also mention it.
  EXPECT_NE(output.find("with no key"), std::string::npos) << output;
}

TEST_F(AppTest, FailedExpectationsGiveExitOneAndNameTheirLine) {
  // All six lines fail, and all six messages are looked for in one output, so a failed expectation
  // must not stop the script. A name that does not exist yet is no error for wait-until, which
  // simply runs out of time; tap treats an unknown name as a mistake in the script.
  EXPECT_EQ(run("expect-active panel true\n"
                "wait-until panel active 0.5\n"
                "wait-until NotYetMade active 0.2\n"
                "expect-int Coins > 0\n"
                "tap CoveredBtn\n"
                "expect-log-count \"Unknown scene: x\" 1\n"),
            1);
  EXPECT_NE(output.find("flow.scn:1: expect-active: panel is not active"), std::string::npos) << output;
  EXPECT_NE(output.find("flow.scn:2: wait-until: panel did not become active in time"), std::string::npos);
  EXPECT_NE(output.find("flow.scn:3: wait-until: NotYetMade did not become active in time"), std::string::npos);
  // The data folder is new, so Coins was never set and reads as 0, which is not greater than 0.
  EXPECT_NE(output.find("flow.scn:4: expect-int: Coins is 0, expected > 0"), std::string::npos);
  EXPECT_NE(output.find("flow.scn:5: tap: CoveredBtn is covered by cover"), std::string::npos);
  // The message is looked for as it stands inside a JSON string, where each quote has a backslash
  // before it; in this literal that pair is written as three backslashes and a quote.
  EXPECT_NE(output.find("flow.scn:6: expect-log-count: \\\"Unknown scene: x\\\" was logged 0 times, expected 1"),
            std::string::npos)
      << output;
}

// The message is matched as a substring, so a case can stop short of wording it does not want to
// fix, as the one ending in "is outside" does.
struct WrongScript {
  const char* script;
  const char* message;
};

class AppWrongScriptTest : public AppTest, public ::testing::WithParamInterface<WrongScript> {};

TEST_P(AppWrongScriptTest, ExitsTwoNamingTheLine) {
  // Exit code 2 marks a script that cannot be carried out, apart from the 1 given when an
  // expectation fails. A case that returned 1 here would mean the mistake was taken for a failed
  // check.
  EXPECT_EQ(run(GetParam().script), 2);
  EXPECT_NE(output.find(GetParam().message), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, AppWrongScriptTest,
    ::testing::Values(WrongScript{"frames 1\nfly away\n", "flow.scn:2: unknown command 'fly'"},
                      WrongScript{"tap NoSuchBtn\n", "flow.scn:1: tap: no object is named 'NoSuchBtn'"},
                      WrongScript{"expect-active twin true\n",
                                  "flow.scn:1: expect-active: 'twin' is ambiguous; say which: twin, twin"},
                      WrongScript{"tap panel\n", "flow.scn:1: tap: 'panel' is not a button"},
                      WrongScript{"load Nowhere\n", "flow.scn:1: load: no scene is named 'Nowhere'"},
                      WrongScript{"autopilot on\n", "flow.scn:1: autopilot: this build has no autopilot"},
                      WrongScript{"frames 99999999999999999999\n",
                                  "flow.scn:1: frames: '99999999999999999999' is outside"},
                      WrongScript{"tap ShowBtn\nwait 1e-400\n", "flow.scn:2: wait: '1e-400' is too large"},
                      WrongScript{"prefs-int Coins 1e10\n", "flow.scn:1: prefs-int: '1e10' is not a whole number"},
                      WrongScript{"drive 0 0 nan\n", "flow.scn:1: drive: 'nan' is not a finite number"}));

// Numbers at the edges of their ranges reach the game as written.
TEST_F(AppTest, NumbersAtTheirLimitsRun) {
  // The Coins values are the two ends of a 32-bit int. 1e-310 lies below the smallest normal
  // double, about 2.2e-308, but can still be held as a subnormal, so it must be accepted. Zero
  // frames and a zero wait are valid too.
  EXPECT_EQ(run("prefs-int Coins 2147483647\n"
                "expect-int Coins == 2147483647\n"
                "prefs-int Coins -2147483648\n"
                "expect-int Coins == -2147483648\n"
                "stick 1e-310 0\n"
                "drive 1 -1 1\n"
                "frames 0\n"
                "wait 0\n"
                "expect-log-count \"never said\" 0\n"),
            0)
      << output;
}

TEST_F(AppTest, HeadlessRunStopsAtItsFrameBound) {
  Engine::get().registerScene("Menu", {nullptr, buildMenu});
  Options options;
  options.headless = true;
  options.scene = "Menu";
  options.ads = "none";
  options.dataDir = (dir / "store").string();
  options.frames = 90;
  // Earlier tests in the same process have already raised the counter, so without this the 90
  // below would be off by their frames.
  framesSeen = 0;
  testing::internal::CaptureStdout();
  EXPECT_EQ(App::run(options, {}), 0);
  // The text is not needed, but the call is: it ends the capture and gives standard output back.
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(framesSeen, 90);
}

TEST_F(AppTest, FrameStatsEndTheOutputWithOneLineOfFrameTimes) {
  Engine::get().registerScene("Menu", {nullptr, buildMenu});
  Options options;
  options.headless = true;
  options.scene = "Menu";
  options.ads = "none";
  options.dataDir = (dir / "store").string();
  options.frames = 30;
  options.frameStats = true;
  testing::internal::CaptureStdout();
  EXPECT_EQ(App::run(options, {}), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  // Takes the last line. The search starts two from the end to step over the final newline: in
  // "a\nb\n" it starts at index 2, finds the newline at 1 and returns "b\n". If there is just one
  // line, rfind gives npos, and adding 1 wraps to 0, so the whole text is taken.
  const std::string last = out.substr(out.rfind('\n', out.size() - 2) + 1);
  const auto stats = nlohmann::json::parse(last).at("frame_stats");
  EXPECT_EQ(stats.at("frames").get<int>(), 30);
  EXPECT_GT(stats.at("max_ms").get<double>(), 0.0);
  // Only the order of the figures is checked, since their size depends on the machine.
  EXPECT_LE(stats.at("median_ms").get<double>(), stats.at("p95_ms").get<double>());
  EXPECT_LE(stats.at("p95_ms").get<double>(), stats.at("max_ms").get<double>());
}

// A window frame is shown while the next one updates: every frame drawn is
// timed, and each reaches the screen a frame period or more after its start.
TEST_F(AppTest, WindowFrameStatsTimeEveryFrameAndShowEachOneAFrameLate) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: window tests need a display (make test runs Xvfb)";
  Engine::get().registerScene("Menu", {nullptr, buildMenu});
  Options options;
  options.scene = "Menu";
  options.ads = "none";
  options.dataDir = (dir / "store").string();
  options.frames = 30;
  options.frameStats = true;
  testing::internal::CaptureStdout();
  EXPECT_EQ(App::run(options, {}), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string last = out.substr(out.rfind('\n', out.size() - 2) + 1);
  const auto stats = nlohmann::json::parse(last).at("frame_stats");
  EXPECT_EQ(stats.at("frames").get<int>(), 30);
  EXPECT_GT(stats.at("median_ms").get<double>(), 0.0);
  // Sixty frames a second make a period of about 16.7 ms, so 15 leaves some room for timing error.
  EXPECT_GE(stats.at("period_ms").get<double>(), 15.0) << "the frame limiter holds about 60 frames a second";
  // A frame shown while the next one updates is at least a period old. The factor allows for
  // jitter: with a period of 16.7 ms, a latency of about 15 ms still passes.
  EXPECT_GE(stats.at("latency_ms").get<double>(), stats.at("period_ms").get<double>() * 0.9);
  EXPECT_GT(stats.at("draw_calls").get<double>(), 0.0);
}

TEST_F(AppTest, ScreenshotThatCannotBeWrittenIsReportedOnceAndFailsTheRun) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: window tests need a display (make test runs Xvfb)";
  Engine::get().registerScene("Menu", {nullptr, buildMenu});
  Options options;
  options.scene = "Menu";
  options.ads = "none";
  options.dataDir = (dir / "store").string();
  // The folder is never created, so opening the file fails with the system's "No such file or
  // directory", which the last check looks for.
  options.screenshot = (dir / "no-such-folder" / "shot.png").string();
  options.screenshotAt = 0.1;
  // The screenshot falls due at 0.1 seconds and the run goes on well past it, so an attempt
  // repeated on later frames would show up as extra reports.
  options.seconds = 3.0;
  testing::internal::CaptureStderr();
  EXPECT_EQ(App::run(options, {}), 1);
  const std::string err = testing::internal::GetCapturedStderr();
  std::size_t reports = 0;
  // Each search starts one past the last hit; starting at the hit itself would find it again
  // forever.
  for (auto at = err.find("Could not write the screenshot"); at != std::string::npos;
       at = err.find("Could not write the screenshot", at + 1)) {
    ++reports;
  }
  EXPECT_EQ(reports, 1u) << err;
  EXPECT_NE(err.find("No such file or directory"), std::string::npos) << err;
}

// A player's window run: the event log in the state folder, nothing on
// standard output and no log line on standard error; --log-stdout prints it.
TEST_F(AppTest, WindowRunKeepsItsLogInTheStateFolderUnlessToldToPrintIt) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: window tests need a display (make test runs Xvfb)";
  EnvGuard env({"XDG_STATE_HOME"});
  EnvGuard::set("XDG_STATE_HOME", (dir / "state").string());
  const fs::path logFile = dir / "state" / "shuttle-duty" / "log.txt";
  for (const bool logStdout : {false, true}) {
    SCOPED_TRACE(logStdout ? "--log-stdout" : "plain window run");
    // Without this, the log file from the plain run would still be there in the second pass and
    // the check that none exists would fail.
    fs::remove_all(dir / "state");
    Engine::reset();
    Engine::get().registerScene("Menu", {nullptr, buildMenu});
    Options options;
    options.scene = "Menu";
    options.ads = "none";
    options.dataDir = (dir / "store").string();
    options.frames = 5;
    options.logStdout = logStdout;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(App::run(options, {}), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string sceneLine = R"("scene":"Menu"})";
    EXPECT_EQ(err.find("Menu"), std::string::npos) << err;
    if (logStdout) {
      EXPECT_NE(out.find(sceneLine), std::string::npos) << out;
      EXPECT_FALSE(fs::exists(logFile));
    } else {
      EXPECT_EQ(out, "");
      std::ifstream in(logFile);
      std::string first;
      // Stops the test if the file is missing or empty, because parsing an empty first line would
      // only add a confusing second failure.
      ASSERT_TRUE(std::getline(in, first)) << "no " << logFile;
      // Parsing throws on malformed text, so this shows that the log begins with a whole JSON
      // value. The result itself is not needed.
      EXPECT_NO_THROW(std::ignore = nlohmann::json::parse(first)) << first;
      std::stringstream rest;
      rest << in.rdbuf();
      // getline has already taken the first line from the stream, so it is joined to the rest in
      // case the scene line is that first one.
      EXPECT_NE((first + rest.str()).find(sceneLine), std::string::npos) << first << rest.str();
    }
  }
}

// With no display to open, a window run says so in one line and fails,
// rather than running unseen.
TEST_F(AppTest, WindowRunWithNoDisplaySaysSoInOneLineAndExitsOne) {
  EnvGuard env(
      {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "XDG_STATE_HOME", "XDG_CONFIG_HOME", "SDL_VIDEODRIVER"});
  // SDL_VIDEODRIVER goes as well, because it can name a driver such as "dummy" that opens without
  // any display, and the run would then succeed.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) EnvGuard::set(name, std::nullopt);
  fs::create_directories(dir / "runtime");
  EnvGuard::set("XDG_RUNTIME_DIR", (dir / "runtime").string());  // as a login session has it
  EnvGuard::set("XDG_STATE_HOME", (dir / "state").string());
  EnvGuard::set("XDG_CONFIG_HOME", (dir / "config").string());  // no options file to speak of
  PlayerOptions::reset();
  Engine::get().registerScene("Menu", {nullptr, buildMenu});
  Options options;
  options.scene = "Menu";
  options.ads = "none";
  options.dataDir = (dir / "store").string();
  options.frames = 5;
  testing::internal::CaptureStderr();
  EXPECT_EQ(App::run(options, {}), 1);
  const std::string err = testing::internal::GetCapturedStderr();
  // regex_match has to cover the whole text, so any further line on standard error fails the test.
  // The middle part may hold anything except a newline, which leaves the wording of the reason
  // free.
  EXPECT_TRUE(std::regex_match(err, std::regex(R"(No window: SDL could not open a display \([^\n]*not available\)\n)")))
      << err;
  PlayerOptions::reset();
}

// The PNG's own width and height, from its header.
std::pair<int, int> pngSize(const fs::path& png) {
  // A PNG starts with an 8-byte signature, then the IHDR chunk's length and type, 4 bytes each, so
  // the width lies at byte 16 and the height at 20. The zeroed buffer turns a missing file into 0
  // by 0, which fails the callers' comparisons.
  std::ifstream in(png, std::ios::binary);
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  // Joins four bytes, highest first: 00 00 02 80 gives 2 * 256 + 128 = 640. The bytes must be
  // unsigned, or 80 would count as -128 and spoil the result.
  const auto word = [&](int at) {
    return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
  };
  return {word(16), word(20)};
}

TEST_F(AppTest, WindowTakesItsSizeFromTheOptionsFileUnlessTheCommandLineGivesOne) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: window tests need a display (make test runs Xvfb)";
  EnvGuard env({"XDG_CONFIG_HOME"});
  EnvGuard::set("XDG_CONFIG_HOME", (dir / "config").string());
  fs::create_directories(dir / "config" / "shuttle-duty");
  std::ofstream(dir / "config" / "shuttle-duty" / "options.json") << R"({"resolution": "640x400", "vsync": false})";
  // The first pass gives no size, so the file's 640x400 applies; the second gives 480x320, which
  // must win over the same file.
  for (const auto& [given, expected] : {std::pair{std::optional<WindowSize>(), std::pair{640, 400}},
                                        std::pair{std::optional<WindowSize>({480, 320}), std::pair{480, 320}}}) {
    Engine::reset();
    PlayerOptions::reset();
    Engine::get().registerScene("Menu", {nullptr, buildMenu});
    Options options;
    options.scene = "Menu";
    options.ads = "none";
    options.dataDir = (dir / "store").string();
    options.size = given;
    options.screenshot = (dir / "shot.png").string();
    options.seconds = 0.5;
    EXPECT_EQ(App::run(options, {}), 0);
    EXPECT_EQ(pngSize(dir / "shot.png"), expected);
  }
  PlayerOptions::reset();
}

TEST_F(AppTest, WindowRunTakesTheGraphicsQualityFromTheOptionsFileAndHeadlessRunsDoNot) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: window tests need a display (make test runs Xvfb)";
  EnvGuard env({"XDG_CONFIG_HOME"});
  EnvGuard::set("XDG_CONFIG_HOME", (dir / "config").string());
  fs::create_directories(dir / "config" / "shuttle-duty");
  // The last case shows that a headless run ignores the file: it says low, yet the level stays at
  // Medium.
  for (const auto& [file, headless, expected] :
       {std::tuple{"low", false, Quality::Low}, std::tuple{"high", false, Quality::High},
        std::tuple{"low", true, Quality::Medium}}) {
    SCOPED_TRACE(std::string(file) + (headless ? " headless" : " window"));
    std::ofstream(dir / "config" / "shuttle-duty" / "options.json") << R"({"graphicsQuality": ")" << file << R"("})";
    Engine::reset();
    PlayerOptions::reset();
    // Each pass starts from a level that neither file names, so a Low or High afterwards can only
    // have come from the file.
    GraphicsQuality::setQuality(Quality::Medium);
    Engine::get().registerScene("Menu", {nullptr, buildMenu});
    Options options;
    options.headless = headless;
    options.scene = "Menu";
    options.ads = "none";
    options.dataDir = (dir / "store").string();
    options.seconds = 0.2;
    EXPECT_EQ(App::run(options, {}), 0);
    EXPECT_EQ(GraphicsQuality::current().level, expected);
  }
  GraphicsQuality::setQuality(Quality::Medium);
  PlayerOptions::reset();
}

}  // namespace

// Changes the options once, a moment into the run, as the options screen does.
class OptionsChanger : public Behaviour {
 public:
  // Filled in by the scene builder before the first update. The tenth of a second's delay lets the
  // run begin with its starting options, and unscaled time keeps that delay independent of the
  // game's time scale.
  PlayerOptions wanted;
  void update() override {
    if (done_ || Time::unscaledTime() < 0.1) return;
    done_ = true;
    PlayerOptions::save(wanted);
  }

 private:
  bool done_ = false;
};

TEST_F(AppTest, WindowGoesFullscreenAndBackWhileRunning) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: window tests need a display (make test runs Xvfb)";
  EnvGuard env({"XDG_CONFIG_HOME"});
  EnvGuard::set("XDG_CONFIG_HOME", (dir / "config").string());
  for (const bool fullscreen : {true, false}) {
    SCOPED_TRACE(fullscreen ? "to fullscreen" : "to a window");
    Engine::reset();
    PlayerOptions::reset();
    Engine::get().registerScene("Menu", {nullptr, [fullscreen](Scene& scene, std::shared_ptr<void> prepared) {
                                           buildMenu(scene, std::move(prepared));
                                           auto& changer = scene.create("changer").add<OptionsChanger>();
                                           changer.wanted.fullscreen = fullscreen;
                                           changer.wanted.resolution = {640, 400};
                                         }});
    Options options;
    options.scene = "Menu";
    options.ads = "none";
    options.dataDir = (dir / "store").string();
    options.size = WindowSize{480, 320};
    // Starts in the opposite state, so each pass has a real switch to make.
    options.fullscreen = !fullscreen;
    options.screenshot = (dir / "shot.png").string();
    // The options change at about 0.1 seconds, which leaves the window half a second to settle
    // before the picture is taken and the run a little longer to write it.
    options.screenshotAt = 0.6;
    options.seconds = 0.8;
    EXPECT_EQ(App::run(options, {}), 0);
    const auto [width, height] = pngSize(dir / "shot.png");
    if (fullscreen) {
      // The size of the screen depends on the display, so the test asks only for more than the
      // window's 640. In the other pass the result must be the saved 640x400, not the 480x320 the
      // run was started with.
      EXPECT_GT(width, 640) << "the whole screen";
    } else {
      EXPECT_EQ(std::pair(width, height), (std::pair{640, 400})) << "the window's own size again";
    }
  }
  PlayerOptions::reset();
}

TEST_F(AppTest, WindowTakesANewSizeAndQualityWhileRunning) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: window tests need a display (make test runs Xvfb)";
  EnvGuard env({"XDG_CONFIG_HOME"});
  EnvGuard::set("XDG_CONFIG_HOME", (dir / "config").string());
  Engine::reset();
  PlayerOptions::reset();
  // Medium differs from the Low that the changer saves, so the check after the run proves a
  // change.
  GraphicsQuality::setQuality(Quality::Medium);
  Engine::get().registerScene("Menu", {nullptr, [](Scene& scene, std::shared_ptr<void> prepared) {
                                         buildMenu(scene, std::move(prepared));
                                         auto& changer = scene.create("changer").add<OptionsChanger>();
                                         changer.wanted.resolution = {800, 600};
                                         changer.wanted.vsync = false;
                                         changer.wanted.quality = PlayerOptions::Quality::Low;
                                       }});
  Options options;
  options.scene = "Menu";
  options.ads = "none";
  options.dataDir = (dir / "store").string();
  options.screenshot = (dir / "shot.png").string();
  options.screenshotAt = 0.6;
  options.seconds = 0.8;
  EXPECT_EQ(App::run(options, {}), 0);
  EXPECT_EQ(pngSize(dir / "shot.png"), (std::pair{800, 600}));
  EXPECT_EQ(GraphicsQuality::current().level, Quality::Low);
  EXPECT_TRUE(fs::exists(dir / "config" / "shuttle-duty" / "options.json")) << "a windowed run keeps the choice";
  // Puts back the level the other tests use, as this setting outlives the run.
  GraphicsQuality::setQuality(Quality::Medium);
  PlayerOptions::reset();
}
