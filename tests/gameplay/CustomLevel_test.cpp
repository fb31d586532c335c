/*
 * Checks levels read from JSON text: opening a file, refusing a bad one with a message, and
 * playing one without disturbing the stored progress. Tests of opening write their files into a
 * temporary folder, while the playing tests go through playMine, which parses the shared text and
 * makes it the current level. That has to happen before loadGameplay, since the scene takes its
 * clock from the level being played.
 */
#include "gameplay/CustomLevel.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "gameplay/GameplayFixture.h"
#include "platform/app/Replay.h"

namespace {
// The refusal tests edit this text by searching for exact pieces, so the spelling and spacing of
// the mode entry matter, and so does its place before any other "city".
const std::string kLevel = R"({"mode": "city", "name": "Mine", "district": "suburb",
  "theme": {"time": "noon", "weather": "clear"}, "clock": 183,
  "route": [[0, 10], [0, -300, 25], [-200, -300]], "bays": [100, 200],
  "passengers": [[6, -3], [6, 3], [6, 0]]})";

class CustomLevelTest : public GameplayFixture {
 protected:
  void SetUp() override {
    GameplayFixture::SetUp();
    // The process id keeps test programs running side by side out of each other's folder.
    folder = std::filesystem::temp_directory_path() / ("custom-level-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    // Runs before the base teardown, which closes the preference store.
    CustomLevel::stop();
    std::filesystem::remove_all(folder);
    GameplayFixture::TearDown();
  }
  std::filesystem::path write(const std::string& name, const std::string& text) {
    const std::filesystem::path file = folder / name;
    // The unnamed stream closes at the end of this statement, so the text is in the file before
    // the path is returned.
    std::ofstream(file) << text;
    return file;
  }
  CustomLevel playMine() {
    std::string error;
    std::optional<CustomLevel> level = CustomLevel::of(kLevel, "mine.json", 0, error);
    EXPECT_TRUE(level) << error;
    CustomLevel::play(*level);
    return *level;
  }
  std::filesystem::path folder;
};

TEST_F(CustomLevelTest, OpensAFileOfAnyNameThatSaysItsMode) {
  std::string error;
  const std::optional<CustomLevel> level = CustomLevel::open(write("my street.json", kLevel), error);
  ASSERT_TRUE(level) << error;
  EXPECT_EQ(level->mode, 0);
  EXPECT_EQ(level->clock, 183.0f);
  // The hash covers the text alone, so the file's name has no part in it.
  EXPECT_EQ(level->hash, platform::Replay::hash(kLevel));
}

TEST_F(CustomLevelTest, RefusesWithOneLineSayingWhy) {
  std::string noMode = kLevel;
  // The 16 characters include the comma and the space after it, so what remains is still valid
  // JSON and only the mode is missing.
  noMode.replace(noMode.find(R"("mode": "city", )"), 16, "");
  std::string offroad = kLevel;
  // The mode stays valid here, but the suburb district does not belong to it.
  offroad.replace(offroad.find("city"), 4, "offroad");
  const std::filesystem::path fifo = folder / "fifo.json";
  // Opening a pipe without a writer would block, and the device behind the link below never ends,
  // so both must be refused before any reading starts.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::filesystem::path link = folder / "zero.json";
  std::filesystem::create_symlink("/dev/zero", link);
  struct Case {
    std::filesystem::path file;
    std::string why;
  };
  // The blank file holds 300 * 1024 = 307200 bytes, over the limit of 262144. The number 1e999 is
  // beyond the range of a double.
  const Case cases[] = {
      {write("a.json", noMode), "a.json: mode: is missing: a level of your own says \"mode\": \"city\" or \"offroad\""},
      {write("b.json", offroad), "b.json: district: must be one of hills, dunes, forest, canyon, found \"suburb\""},
      {write("c.json", "[[[[[[[["), "c.json: not valid JSON"},
      {write("d.json", std::string(300 * 1024, ' ')), "d.json: is more than the 262144 bytes a level may be"},
      {write("e.json", R"({"mode": "city", "clock": 1e999})"), "e.json: not valid JSON"},
      {fifo, "fifo.json: cannot be read (it is a pipe, not a file)"},
      {link, "zero.json: cannot be read (it is a device, not a file)"},
      {folder / "gone.json", "gone.json: cannot be read (missing or not a file)"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(CustomLevel::open(c.file, error)) << c.file;
    // Each reason starts with the file's name, so joining it to the folder gives the message with
    // its full path.
    EXPECT_EQ(error, (folder / c.why).string()) << c.file;
  }
}

TEST_F(CustomLevelTest, ClockComesFromTheFileAsTheClockCounts) {
  playMine();
  loadGameplay();
  step();
  // 183 game seconds start the clock at 03:10, one frame then shows 03:09.
  EXPECT_EQ(scene.timer->mins, 3);
  EXPECT_EQ(scene.clock->text, "03 : 09");
}

TEST_F(CustomLevelTest, PlayedWithoutWritingTheSelectionsAndPaysNothing) {
  PlayerPrefsHandler::SelectedMode(1);
  PlayerPrefsHandler::SelectedLevel(6);
  PlayerPrefsHandler::UnlockedLevel(7);
  PlayerPrefsHandler::CoinsEarned(40);
  const CustomLevel mine = playMine();
  // While the custom level is current the selections read as 0 and 0; the 1 and 6 set above are
  // back after stop.
  EXPECT_EQ(PlayerPrefsHandler::SelectedMode(), 0);
  EXPECT_EQ(PlayerPrefsHandler::SelectedLevel(), 0);
  loadGameplay();
  step();
  // 60 of 183 seconds leave 123, more than half, which earns three stars.
  level().total_time_play = 60.0f;
  level().LevelCompleted();
  EXPECT_EQ(PlayerPrefsHandler::CoinsEarned(), 40);
  EXPECT_EQ(platform::PreferenceStore::getInt("CustomBestTime_" + mine.hash, -1), 60);
  EXPECT_EQ(platform::PreferenceStore::getInt("CustomStars_" + mine.hash, -1), 3);
  EXPECT_EQ(platform::PreferenceStore::getInt("BestTime0_0", -1), -1);
  EXPECT_FALSE(shown(ui().rateUsPanel));
  CustomLevel::stop();
  EXPECT_EQ(PlayerPrefsHandler::SelectedMode(), 1);
  EXPECT_EQ(PlayerPrefsHandler::SelectedLevel(), 6);
  EXPECT_EQ(PlayerPrefsHandler::UnlockedLevel(), 7);
  EXPECT_EQ(platform::PreferenceStore::getInt("UnlockedLevel0", 1), 1);
}

TEST_F(CustomLevelTest, FailingOrTimingUpPaysNothing) {
  PlayerPrefsHandler::CoinsEarned(40);
  playMine();
  loadGameplay();
  step();
  level().LevelFailed();
  EXPECT_EQ(PlayerPrefsHandler::CoinsEarned(), 40);
  EXPECT_EQ(ui().lfCoinsEarnedTxt->text, "0");
  // Loads again so that running out of time starts from a fresh level, not from the failed one.
  loadGameplay();
  step();
  level().TimeUpPanel();
  EXPECT_EQ(PlayerPrefsHandler::CoinsEarned(), 40);
  EXPECT_EQ(ui().tuCoinsEarnedTxt->text, "0");
}

TEST_F(CustomLevelTest, StarsCountTheFilesClock) {
  const CustomLevel mine = playMine();
  // 183 s of clock: 100 s played leaves under half, 140 s under a quarter.
  EXPECT_EQ(mine.complete(100.0f).stars, 2);
  EXPECT_EQ(mine.complete(140.0f).stars, 2) << "the most stars are kept";
  // The slower second run replaces neither the stars nor the best time of the first.
  EXPECT_EQ(mine.complete(140.0f).bestSeconds, 100);
}
}  // namespace
