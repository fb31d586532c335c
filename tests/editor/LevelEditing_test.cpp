/*
 * Feeds word lists to `LevelEditing::run` and compares the returned message, which is empty on
 * success. Each test opens a preference store in a temporary folder and starts a new city draft,
 * which is kept between calls and read back through `draft` and `problems`.
 */
#include "editor/LevelEditing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/prefs/PreferenceStore.h"

namespace {
class LevelEditingTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder.
    folder = std::filesystem::path(testing::TempDir()) / ("level-editing-" + std::to_string(::getpid()));
    platform::PreferenceStore::open(folder);
    ASSERT_EQ(LevelEditing::run({"new", "city"}), "");
  }
  void TearDown() override {
    platform::PreferenceStore::close();
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder;
};

TEST_F(LevelEditingTest, WordsTheEditCannotUseAreRefusedWithWhy) {
  struct Case {
    std::vector<std::string> words;
    const char* why;
  };
  const Case cases[] = {
      {{"new", "boat"}, "new: takes city or offroad"},
      {{"add", "route"}, "add: takes FIELD VALUE…"},
      {{"remove", "bays"}, "remove: takes FIELD INDEX"},
      {{"insert", "bays", "-1", "5"}, "insert: the index must be a whole number 0 or more, found -1"},
      {{"move", "route", "first", "1", "2"}, "move: the index must be a whole number 0 or more, found first"},
      {{"undo"}, "undo: nothing to undo"},
      {{"redo", "twice"}, "redo: takes nothing"},
      {{"save", "../outside"}, "save: \"../outside\" is no name for a level: letters, digits, spaces, - and _"},
      {{"save", ".hidden"}, "save: \".hidden\" is no name for a level: letters, digits, spaces, - and _"},
      {{"play"}, "play: level: route: needs at least 2 points, found 0"},
      {{"jump"}, "jump: not an edit"},
  };
  // The cases share one draft, so the zero below shows that none of the refused words edited it.
  // The "undo" case also relies on starting a level not being an undoable step.
  for (const Case& c : cases) EXPECT_EQ(LevelEditing::run(c.words), c.why) << c.words[0];
  EXPECT_EQ(LevelEditing::draft()->undoable(), 0u);
}

TEST_F(LevelEditingTest, SavesIntoTheLevelsFolderBesideTheStore) {
  ASSERT_EQ(LevelEditing::run({"set", "name", "Mine"}), "");
  ASSERT_EQ(LevelEditing::run({"save", "my level"}), "");
  std::ifstream in(folder / "levels" / "my level.json");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), LevelEditing::draft()->text());
  // Saving does not require a playable level: the save above succeeded although the route is still
  // empty.
  EXPECT_EQ(LevelEditing::problems(), std::vector<std::string>{"route: needs at least 2 points, found 0"});
}
}  // namespace
