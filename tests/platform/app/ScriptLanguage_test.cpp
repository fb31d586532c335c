/*
 * Holds the table of script commands to the two places that must agree with it, the README's list
 * and the parser, and to its own rules. The README check compares text exactly, while the other
 * two tests loop over ScriptLanguage::commands(), so a command added there is covered without a
 * new test. Changing a command's row therefore means changing the README in the same step.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "platform/app/Script.h"
#include "platform/app/ScriptLanguage.h"

using namespace platform;

namespace {

// The README's command list, from its header row to the first blank line.
std::string readmeCommandTable() {
  // If the README can't be opened, getline fails at once and the table stays empty, which differs
  // from any non-empty markdown().
  std::ifstream in(std::string(SD_SOURCE_DIR) + "/README.md");
  std::string line;
  std::string table;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!inside && line.rfind("| command |", 0) == 0) inside = true;
    if (inside && line.empty()) break;
    // getline drops the newline, so it is put back; markdown() must end its last row with one too.
    if (inside) table += line + "\n";
  }
  return table;
}

TEST(ScriptLanguageTest, ReadmeListsEveryCommandAsTheTableSays) {
  EXPECT_EQ(readmeCommandTable(), ScriptLanguage::markdown()) << "README.md's scenario command list should read:\n"
                                                              << ScriptLanguage::markdown();
}

TEST(ScriptLanguageTest, EveryCommandIsNamedOnceRunsAndHasHelp) {
  std::set<std::string> names;
  for (const ScriptCommandEntry& entry : ScriptLanguage::commands()) {
    EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
    EXPECT_NE(entry.run, nullptr) << entry.name;
    EXPECT_FALSE(entry.help.empty()) << entry.name;
    bool optionalSeen = false;
    for (const ScriptArg& arg : entry.args) {
      // Once an optional argument has been seen, a required one after it fails: required,
      // optional, required breaks at the third.
      EXPECT_TRUE(arg.optional || !optionalSeen) << entry.name << ": optional arguments come last";
      optionalSeen = optionalSeen || arg.optional;
      if (arg.kind == ScriptArg::Kind::Choice) {
        EXPECT_GE(arg.choices.size(), 2u) << entry.name;
      }
      if (arg.kind == ScriptArg::Kind::Integer || arg.kind == ScriptArg::Kind::Number) {
        EXPECT_LE(arg.least, arg.most) << entry.name;
      }
    }
  }
}

// The usage line of each command is itself a line the checker reads, once
// its placeholders are filled with accepted values.
TEST(ScriptLanguageTest, UsageLinesWithSampleValuesPassTheCheck) {
  for (const ScriptCommandEntry& entry : ScriptLanguage::commands()) {
    std::string line = entry.name;
    // Optional arguments are filled in as well, so the longest form of the command is what gets
    // parsed.
    for (const ScriptArg& arg : entry.args) {
      switch (arg.kind) {
        case ScriptArg::Kind::Text: line += " word"; break;
        case ScriptArg::Kind::Choice: line += " " + arg.choices.back(); break;
        // The cast keeps decimals out of the text, since the parser refuses an integer argument
        // such as 1.5.
        case ScriptArg::Kind::Integer: line += " " + std::to_string(static_cast<long long>(arg.most)); break;
        case ScriptArg::Kind::Number: line += " " + std::to_string(arg.most); break;
        case ScriptArg::Kind::Name: line += std::string(" ") + arg.example;
      }
    }
    Script script;
    std::string error;
    EXPECT_TRUE(Script::parse(line, "sample.scn", script, error)) << line << ": " << error;
  }
}

}  // namespace
