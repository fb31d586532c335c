/*
 * Runs Options::parse on made-up command lines and checks its three results together: the exit
 * code, the text on both output streams and the stored options. The parse() helper here does the
 * capturing, and the tests go through it. Allowed scenes and levels come from GameFacts, which is
 * process-wide and must be set before any line is parsed. The last test compares the README's
 * option table with the one Options::markdown() produces, so the two have to change together.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <vector>

#include "platform/app/GameFacts.h"
#include "platform/app/Options.h"

using namespace platform;

namespace {

// exit is empty when the game should go on and start, 0 after --help or --version, and 2 after a
// bad line.
struct Parsed {
  std::optional<int> exit;
  std::string out, err;
  Options options;
};

Parsed parse(std::vector<std::string> args) {
  // The program name takes the place of argv[0]. It goes in before the pointers below are
  // collected, because inserting moves the strings and would leave earlier pointers dangling.
  args.insert(args.begin(), "shuttle-duty");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  Parsed p;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // Only this call runs between capture and release, so the streams hold what parse wrote and
  // nothing from the test framework.
  p.exit = Options::parse(static_cast<int>(argv.size()), argv.data(), p.options);
  p.err = testing::internal::GetCapturedStderr();
  p.out = testing::internal::GetCapturedStdout();
  return p;
}

constexpr const char* kReplayAlone =
    "--replay: the recording alone: leave out --mode, --level, --vehicle, --scene, --autopilot, --monkey, "
    "--data-dir, --record and --ghost";

struct BadLine {
  std::vector<std::string> args;
  const char* error;  // the whole of standard error
};

class BadCommandLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadCommandLine, IsOneLineNamingTheOptionAndExitsTwo) {
  const Parsed p = parse(GetParam().args);
  EXPECT_EQ(p.exit, 2);
  // Compares the whole stream, so a second message or a missing line end fails as well.
  EXPECT_EQ(p.err, std::string(GetParam().error) + "\n");
  EXPECT_EQ(p.out, "");
}

// Values just outside a range, not numbers at all, or too big for their type share one message per
// option: 99999999999999999999 does not fit in 64 bits and 1e400 is beyond a double, yet both read
// like any other bad value. Level 15 is wrong because the facts set before the tests say 14.
// README.md serves as a file that surely exists, so those rows fail for the combination of options
// and not for a missing file. The --replay rows put the other option before and after it, as order
// must not matter.
INSTANTIATE_TEST_SUITE_P(
    Table, BadCommandLine,
    ::testing::Values(
        BadLine{{"--level", "15"}, "--level: 0 to 14"}, BadLine{{"--level", "-1"}, "--level: 0 to 14"},
        BadLine{{"--level", "1.5"}, "--level: 0 to 14"}, BadLine{{"--level"}, "--level: 0 to 14"},
        BadLine{{"--level=99999999999999999999"}, "--level: 0 to 14"}, BadLine{{"--mode", "2"}, "--mode: 0 to 1"},
        BadLine{{"--vehicle", "five"}, "--vehicle: 0 or more"}, BadLine{{"--seed", "-3"}, "--seed: 0 to 4294967295"},
        BadLine{{"--frames", "0"}, "--frames: 1 to 2147483647"},
        BadLine{{"--frames", "99999999999999999999"}, "--frames: 1 to 2147483647"},
        BadLine{{"--seconds", "nan"}, "--seconds: seconds, above 0 up to 86400"},
        BadLine{{"--seconds", "inf"}, "--seconds: seconds, above 0 up to 86400"},
        BadLine{{"--seconds", "0"}, "--seconds: seconds, above 0 up to 86400"},
        BadLine{{"--seconds", "1e400"}, "--seconds: seconds, above 0 up to 86400"},
        BadLine{{"--seconds", "5s"}, "--seconds: seconds, above 0 up to 86400"},
        BadLine{{"--at", "nan"}, "--at: seconds, 0 to 86400"}, BadLine{{"--at", "-0.5"}, "--at: seconds, 0 to 86400"},
        BadLine{{"--size", "99999999999x720"}, "--size: WxH, 160x120 to 16384x16384"},
        BadLine{{"--size", "100x100"}, "--size: WxH, 160x120 to 16384x16384"},
        BadLine{{"--size", "1280"}, "--size: WxH, 160x120 to 16384x16384"},
        BadLine{{"--size", "x720"}, "--size: WxH, 160x120 to 16384x16384"},
        BadLine{{"--size", "1280x"}, "--size: WxH, 160x120 to 16384x16384"},
        BadLine{{"--size", "1280x720x3"}, "--size: WxH, 160x120 to 16384x16384"},
        BadLine{{"--ads", "some"}, "--ads: none, all or flaky"},
        BadLine{{"--scene", "Garage"}, "--scene: MainMenu or \"GamePlay 2\""},
        BadLine{{"--script", "/no/such/file.scn"}, "--script: an existing scenario file"},
        BadLine{{"--data-dir="}, "--data-dir: a folder"}, BadLine{{"--headless=yes"}, "--headless: takes no value"},
        BadLine{{"--bogus"}, "--bogus: not an option; see --help"},
        BadLine{{"city"}, "city: not an option; see --help"},
        BadLine{{"--scene", "MainMenu", "--level", "3"},
                "--scene: \"GamePlay 2\" or left out with --mode, --level or --vehicle"},
        BadLine{{"--screenshot", "a.png", "--headless"}, "--screenshot: a window: leave out --headless"},
        BadLine{{"--replay", "/no/such/run.sdreplay"}, "--replay: an existing replay file"},
        BadLine{{"--record="}, "--record: a file name"},
        BadLine{{"--play-level", "/no/such/level.json"}, "--play-level: an existing level file"},
        BadLine{{"--play-level", SD_SOURCE_DIR "/README.md", "--level", "3"},
                "--play-level: the level file alone: leave out --mode, --level, --scene and --replay"},
        BadLine{{"--play-level", SD_SOURCE_DIR "/README.md", "--scene", "MainMenu"},
                "--play-level: the level file alone: leave out --mode, --level, --scene and --replay"},
        BadLine{{"--replay", SD_SOURCE_DIR "/README.md", "--level", "3"}, kReplayAlone},
        BadLine{{"--autopilot", "--replay", SD_SOURCE_DIR "/README.md"}, kReplayAlone},
        BadLine{{"--replay", SD_SOURCE_DIR "/README.md", "--data-dir", "x"}, kReplayAlone},
        BadLine{{"--record", "again.sdreplay", "--replay", SD_SOURCE_DIR "/README.md"}, kReplayAlone}));

TEST(Options, DirectStartOpensTheLevelScene) {
  // Any one of level, mode or vehicle is enough to choose the level scene. Naming that same scene
  // as well is no conflict, while with none of them the game starts in its first scene.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--level", "3"}, {"--mode=1"}, {"--vehicle", "4"}, {"--scene", "GamePlay 2", "--level", "3"}}) {
    const Parsed p = parse(args);
    EXPECT_EQ(p.exit, std::nullopt) << p.err;
    EXPECT_EQ(p.options.scene, "GamePlay 2") << args[0];
  }
  EXPECT_EQ(parse({}).options.scene, "MainMenu");
  // --vehicle is not among the options that --play-level excludes, so the two can be given
  // together.
  EXPECT_EQ(parse({"--play-level", SD_SOURCE_DIR "/README.md", "--vehicle", "2"}).options.scene, "GamePlay 2");
}

// The scenes and the level count are the game's, told at start: the table
// offers what it is told and nothing of its own.
TEST(Options, ScenesAndLevelsAreTheOnesTheGameTells) {
  // The facts are shared by the whole process, so they are kept here and put back at the end;
  // otherwise later tests would see two levels. The checks between are EXPECT, since a failed
  // ASSERT would return before the facts are restored.
  const GameFacts game = GameFacts::get();
  GameFacts::set({"Garage", "Track", 2});
  EXPECT_EQ(parse({}).options.scene, "Garage");
  EXPECT_EQ(parse({"--level", "1"}).options.scene, "Track");
  // The number told is the highest level, not how many there are: 2 allows 0, 1 and 2, so 3 is the
  // first one refused.
  EXPECT_EQ(parse({"--level", "3"}).err, "--level: 0 to 2\n");
  EXPECT_EQ(parse({"--scene", "MainMenu"}).err, "--scene: Garage or Track\n");
  const std::string help = parse({"--help"}).out;
  EXPECT_NE(help.find("Garage when left out"), std::string::npos) << help;
  EXPECT_NE(help.find("open \"Track\" at once"), std::string::npos) << help;
  GameFacts::set(game);
}

TEST(Options, ValuesAreStored) {
  // Mixes the two ways to give a value, "--seed 7" and "--frames=600", and uses the ends of
  // several ranges: --at 0, --mode 1, --level 14 and --vehicle 0 are all still valid.
  const Parsed p = parse({"--headless", "--seed", "7",       "--frames=600", "--seconds",  "2.5",  "--size",
                          "1024x768",   "--ads",  "none",    "--fullscreen", "--no-vsync", "--at", "0",
                          "--mode",     "1",      "--level", "14",           "--vehicle",  "0"});
  ASSERT_EQ(p.exit, std::nullopt) << p.err;
  const Options& o = p.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.frames, 600);
  EXPECT_EQ(o.seconds, 2.5);
  // ASSERT, because the next lines dereference size.
  ASSERT_TRUE(o.size);
  EXPECT_EQ(o.size->width, 1024);
  EXPECT_EQ(o.size->height, 768);
  EXPECT_EQ(o.ads, "none");
  EXPECT_EQ(o.fullscreen, true);
  EXPECT_EQ(o.vsync, false);
  EXPECT_EQ(o.mode, 1);
  EXPECT_EQ(o.level, 14);
  EXPECT_EQ(o.vehicle, 0);
  // The last option on the line wins: --windowed undoes --fullscreen here, and further down the
  // second --level leaves 5.
  EXPECT_EQ(parse({"--fullscreen", "--windowed"}).options.fullscreen, false);
  // Left out, the window follows the options file.
  const Options none = parse({}).options;
  EXPECT_FALSE(none.fullscreen || none.size || none.vsync);
  EXPECT_EQ(parse({"--level", "2", "--level", "5"}).options.level, 5);
  EXPECT_TRUE(parse({"--log-stdout"}).options.logStdout);
  EXPECT_FALSE(none.logStdout);
}

TEST(Options, ScriptMustBeAFile) {
  const auto file = std::filesystem::temp_directory_path() / ("sd-options-" + std::to_string(::getpid()) + ".scn");
  std::ofstream(file) << "frames 1\n";
  EXPECT_EQ(parse({"--script", file.string()}).exit, std::nullopt);
  // The folder exists but is not a file, so being there is not enough.
  EXPECT_EQ(parse({"--script", file.parent_path().string()}).exit, 2);
  std::filesystem::remove(file);
}

TEST(Options, VersionAndHelpExitZero) {
  const Parsed version = parse({"--version"});
  EXPECT_EQ(version.exit, 0);
  // regex_match has to cover the whole output, so the version must be exactly three dotted numbers
  // and one line end.
  EXPECT_TRUE(std::regex_match(version.out, std::regex("shuttle-duty [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << version.out;

  for (const char* asked : {"--help", "-h"}) {
    SCOPED_TRACE(asked);
    // A valid --level comes first to show that asking for help still ends the run with 0.
    const Parsed help = parse({"--level", "3", asked});
    EXPECT_EQ(help.exit, 0);
    EXPECT_EQ(help.err, "");
    // The trailing spaces make sure the option's name and value letter end there, so a longer name
    // cannot pass for it. "(0 to 14)" is filled in from GameFacts.
    for (const char* line : {"Usage: shuttle-duty [OPTION]...", "  -h, --help ", "  --version", "  --level L ",
                             "(0 to 14)", "  --size WxH ", "  --headless "}) {
      EXPECT_NE(help.out.find(line), std::string::npos) << line << "\n" << help.out;
    }
  }
}

// The player's options come first; those for tests and tools follow under
// their own heading, which the man page makes a section of its own.
TEST(Options, HelpListsThePlayersOptionsBeforeThoseForTestsAndTools) {
  const std::string help = parse({"--help"}).out;
  const std::size_t tools = help.find("\nOptions for tests and tools:\n");
  // This must stop the test: npos is the largest value there is, so with no heading found every
  // player option would seem to come before it.
  ASSERT_NE(tools, std::string::npos) << help;
  for (const char* player : {"  --mode M ", "  --level L ", "  --fullscreen ", "  --replay FILE "}) {
    // An option that is missing gives npos, which is not below tools, so this one check covers
    // both its presence and its place.
    EXPECT_LT(help.find(player), tools) << player;
  }
  for (const char* forTools : {"  --script FILE ", "  --monkey N ", "  --check-levels ", "  --ads KIND ",
                               "  --frame-stats ", "  --headless ", "  --log-stdout "}) {
    const std::size_t at = help.find(forTools);
    // Needed here although the loop above does without it: npos is greater than tools, so a
    // missing option would pass the order check below.
    EXPECT_NE(at, std::string::npos) << forTools;
    EXPECT_GT(at, tools) << forTools;
  }
}

// The README's option list, from its header row to the first blank line.
std::string readmeOptionTable() {
  std::ifstream in(std::string(SD_SOURCE_DIR) + "/README.md");
  std::string line, table;
  bool inside = false;
  while (std::getline(in, line)) {
    // rfind with position 0 can match only at the start of the line, which makes it a "starts
    // with" test.
    if (!inside && line.rfind("| option |", 0) == 0) inside = true;
    // Blank lines before the table do not end the search, as inside is still false then. The
    // closing blank line itself is left out of the result.
    if (inside && line.empty()) break;
    // getline drops the line end, so it is put back to match the generated text exactly.
    if (inside) table += line + "\n";
  }
  return table;
}

TEST(Options, ReadmeListsEveryOptionAsTheTableSays) {
  EXPECT_EQ(readmeOptionTable(), Options::markdown()) << "README.md's option list should read:\n"
                                                      << Options::markdown();
}

}  // namespace
