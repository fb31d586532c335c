/*
 * Checks how Script turns the text of a test script into commands, and what it says when it
 * cannot. Good scripts are parsed whole and their line numbers, arguments and converted numbers
 * inspected. Bad lines come from two tables and go through one test, which expects the file name,
 * the line and the reason in a single message. A script that cannot be opened is covered last.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "platform/app/Script.h"

using namespace platform;

namespace {

TEST(ScriptTest, ParsesCommandsQuotesAndComments) {
  Script script;
  std::string error;
  ASSERT_TRUE(
      Script::parse("# a whole flow\n"
                    "prefs-int Coins 3000\n"
                    "\n"
                    "load \"GamePlay 2\"   # switch scenes\n"
                    "expect-text objectiveText \"Hi, Soldier\"\n"
                    "wait-until levelCompletePanel active 600\n"
                    "expect-int Coins >= 3500\n"
                    "prefs-string UnlockWithVideo \"\"\n",
                    "flow.scn", script, error))
      << error;
  ASSERT_EQ(script.commands.size(), 6u);
  EXPECT_EQ(script.commands[0].line, 2);
  // The quotes are removed, the blank inside them does not split the argument, and the comment
  // after it is dropped.
  EXPECT_EQ(script.commands[1].args, std::vector<std::string>{"GamePlay 2"});
  EXPECT_EQ(script.commands[1].line, 4);
  EXPECT_EQ(script.commands[2].args[1], "Hi, Soldier");
  // The third argument, 600, may be left out: the table below has a wait-until with two arguments
  // that is refused for its state word, not for its count.
  EXPECT_EQ(script.commands[3].args.size(), 3u);
  // An empty pair of quotes is an argument of its own. If it were dropped, the command would be
  // left with one argument, and a preference could not be set to an empty text.
  EXPECT_EQ(script.commands[5].args, (std::vector<std::string>{"UnlockWithVideo", ""}));
}

// text is one script line; message is the expected reason without the file and line in front,
// which the test adds.
struct BadLine {
  const char* text;
  const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadLine. Without it a failing case would be shown as the raw bytes of the struct instead of the
// script line.
void PrintTo(const BadLine& c, std::ostream* out) { *out << "\"" << c.text << "\""; }

// Two tables feed this suite, Lines for wording and argument counts and Numbers for values. Their
// prefixes keep the case names apart.
class ScriptErrorTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptErrorTest, NamesFileLineAndReason) {
  Script script;
  std::string error;
  // The bad line comes third, after a command and a comment, so the 3 in the message shows that
  // comments are counted. The good line after it also checks that an unterminated quote ends with
  // its own line and does not swallow the next.
  const std::string text = std::string("frames 1\n# fine so far\n") + GetParam().text + "\nframes 2\n";
  EXPECT_FALSE(Script::parse(text, "bad.scn", script, error));
  EXPECT_EQ(error, std::string("bad.scn:3: ") + GetParam().message);
}

// A message names the command first, then the word at fault. For the SDL names, an example of a
// valid one is expected too, such as Return for a key.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptErrorTest,
    ::testing::Values(
        BadLine{"jump 3", "unknown command 'jump'"}, BadLine{"frames", "frames takes 1 argument, got 0"},
        BadLine{"frames 1.5", "frames: '1.5' is not a whole number"},
        BadLine{"wait soon", "wait: 'soon' is not a number"},
        BadLine{"expect-int Coins => 5", "expect-int: expected one of == != < <= > >=, got '=>'"},
        BadLine{"expect-active panel yes", "expect-active: expected true or false, got 'yes'"},
        BadLine{"wait-until panel shown", "wait-until: expected active or inactive, got 'shown'"},
        BadLine{"autopilot maybe", "autopilot: expected on or off, got 'maybe'"},
        BadLine{"drive 1", "drive takes 2 to 3 arguments, got 1"}, BadLine{"tap \"Pause", "unterminated \"quote\""},
        BadLine{"key Enterr", "key: 'Enterr' is not a name SDL knows here (such as Return)"},
        BadLine{"key Return -1", "key: '-1' is outside 0 to 86400"},
        BadLine{"pad trigger", "pad: 'trigger' is not a name SDL knows here (such as start)"},
        BadLine{"pad-axis sideways 1", "pad-axis: 'sideways' is not a name SDL knows here (such as lefty)"},
        BadLine{"pad-axis lefty 2", "pad-axis: '2' is outside -1 to 1"},
        BadLine{"pad-axis lefty", "pad-axis takes 2 arguments, got 1"},
        BadLine{"edit", "edit takes 1 argument or more, got 0"},
        BadLine{"edit jump 3", "edit: expected one of new add insert move remove set undo redo save play, got 'jump'"},
        BadLine{"expect-level-problems some", "expect-level-problems: 'some' is not a whole number"}));

// Every value the runner could not use is refused when the script is read.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ScriptErrorTest,
    ::testing::Values(
        BadLine{"frames 99999999999999999999", "frames: '99999999999999999999' is outside 0 to 2147483647"},
        BadLine{"frames 2147483648", "frames: '2147483648' is outside 0 to 2147483647"},
        BadLine{"frames -1", "frames: '-1' is outside 0 to 2147483647"},
        BadLine{"frames 1e3", "frames: '1e3' is not a whole number"},
        BadLine{"prefs-int Coins 1e10", "prefs-int: '1e10' is not a whole number"},
        BadLine{"prefs-int Coins 2147483648", "prefs-int: '2147483648' is outside -2147483648 to 2147483647"},
        BadLine{"prefs-int Coins 0.5", "prefs-int: '0.5' is not a whole number"},
        BadLine{"expect-int Coins >= 1.5", "expect-int: '1.5' is not a whole number"},
        BadLine{"expect-int Coins == -2147483649", "expect-int: '-2147483649' is outside -2147483648 to 2147483647"},
        BadLine{"expect-log-count Parking 2.5", "expect-log-count: '2.5' is not a whole number"},
        BadLine{"expect-log-count Parking -1", "expect-log-count: '-1' is outside 0 to 2147483647"},
        BadLine{"wait 1e-400", "wait: '1e-400' is too large or too small for a number"},
        BadLine{"wait 1e400", "wait: '1e400' is too large or too small for a number"},
        BadLine{"wait nan", "wait: 'nan' is not a finite number"},
        BadLine{"wait inf", "wait: 'inf' is not a finite number"},
        BadLine{"wait -1", "wait: '-1' is outside 0 to 86400"},
        BadLine{"wait 86401", "wait: '86401' is outside 0 to 86400"},
        BadLine{"wait 0x10", "wait: '0x10' is not a number"},
        BadLine{"wait-until panel active 1e-400", "wait-until: '1e-400' is too large or too small for a number"},
        BadLine{"wait-until panel active 100000", "wait-until: '100000' is outside 0 to 86400"},
        BadLine{"stick 1.5 0", "stick: '1.5' is outside -1 to 1"},
        BadLine{"stick 0 -inf", "stick: '-inf' is not a finite number"},
        BadLine{"drive 1 0 2", "drive: '2' is outside -1 to 1"},
        BadLine{"drive nan 0", "drive: 'nan' is not a finite number"},
        BadLine{"expect-timescale nan", "expect-timescale: 'nan' is not a finite number"},
        BadLine{"expect-timescale 1e999", "expect-timescale: '1e999' is too large or too small for a number"}));

// Takes the values at the edge of what the Numbers table refuses: 2147483647 passes where
// 2147483648 does not, and 86400 where 86401 does not, so the limits are inclusive.
TEST(ScriptTest, NumbersAreConvertedOnceWhenChecked) {
  Script script;
  std::string error;
  ASSERT_TRUE(
      Script::parse("prefs-int Coins -2147483648\n"
                    "frames 2147483647\n"
                    "stick 1e-310 -1\n"
                    "drive +0.5 -0.25 1\n"
                    "wait 86400\n"
                    "expect-int Coins != +7\n",
                    "ok.scn", script, error))
      << error;
  // Arguments are counted from 0 without the command's name, so the number after Coins is argument
  // 1.
  EXPECT_EQ(script.commands[0].integer(1), -2147483648);
  EXPECT_EQ(script.commands[1].integer(0), 2147483647);
  // 1e-310 is below the smallest normal double but still has a value of its own, so it is kept.
  // Some C libraries report a range error for such numbers too, so that error alone cannot decide;
  // 1e-400, which would round to zero, is the one refused.
  EXPECT_EQ(script.commands[2].number(0), 1e-310);
  EXPECT_EQ(script.commands[2].number(1), -1.0);
  // A leading plus is accepted, for fractions here and for the whole number +7 below.
  EXPECT_EQ(script.commands[3].number(0), 0.5);
  EXPECT_EQ(script.commands[3].number(2), 1.0);
  EXPECT_EQ(script.commands[4].number(0), 86400.0);
  EXPECT_EQ(script.commands[5].integer(2), 7);
}

TEST(ScriptTest, MissingFileIsReported) {
  Script script;
  std::string error;
  EXPECT_FALSE(Script::load("/nonexistent/flow.scn", script, error));
  // With no text to point into, the message has the path but no line number.
  EXPECT_EQ(error, "/nonexistent/flow.scn: cannot read the script (no such file or directory)");
}

}  // namespace
