#include <gtest/gtest.h>

#include "platform/app/Script.h"

using namespace platform;

namespace {

TEST(ScriptTest, ParsesCommandsQuotesAndComments) {
  Script script;
  std::string error;
  ASSERT_TRUE(Script::parse("# a whole flow\n"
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
  EXPECT_EQ(script.commands[1].args, std::vector<std::string>{"GamePlay 2"});
  EXPECT_EQ(script.commands[1].line, 4);
  EXPECT_EQ(script.commands[2].args[1], "Hi, Soldier");
  EXPECT_EQ(script.commands[3].args.size(), 3u);
  EXPECT_EQ(script.commands[5].args, (std::vector<std::string>{"UnlockWithVideo", ""}));
}

struct BadLine {
  const char* text;
  const char* message;
};

class ScriptErrorTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptErrorTest, NamesFileLineAndReason) {
  Script script;
  std::string error;
  const std::string text = std::string("frames 1\n# fine so far\n") + GetParam().text + "\nframes 2\n";
  EXPECT_FALSE(Script::parse(text, "bad.scn", script, error));
  EXPECT_EQ(error, std::string("bad.scn:3: ") + GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptErrorTest,
    ::testing::Values(BadLine{"jump 3", "unknown command 'jump'"},
                      BadLine{"frames", "frames takes 1 argument, got 0"},
                      BadLine{"frames 1.5", "frames: '1.5' is not a whole number of frames"},
                      BadLine{"wait soon", "wait: 'soon' is not a number"},
                      BadLine{"expect-int Coins => 5", "expect-int: expected one of == != < <= > >=, got '=>'"},
                      BadLine{"expect-active panel yes", "expect-active: expected true or false, got 'yes'"},
                      BadLine{"wait-until panel shown", "wait-until: expected active or inactive, got 'shown'"},
                      BadLine{"autopilot maybe", "autopilot: expected on or off, got 'maybe'"},
                      BadLine{"drive 1", "drive takes 2 to 3 arguments, got 1"},
                      BadLine{"tap \"Pause", "unterminated \"quote\""}));

TEST(ScriptTest, MissingFileIsReported) {
  Script script;
  std::string error;
  EXPECT_FALSE(Script::load("/nonexistent/flow.scn", script, error));
  EXPECT_EQ(error, "/nonexistent/flow.scn: cannot read the script");
}

}  // namespace
