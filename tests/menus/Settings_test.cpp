/*
 * Checks how settings are layered: built-in defaults, then settings.json in the data folder, then
 * the player's own file, where a later file wins field by field. Most tests call merge with a path
 * and a base; it returns the base when the file is absent or has a fault, and puts the reason in
 * the error text. The last test goes through get(), which needs a reset() after the files or
 * folders change, and it puts back the log sink, environment and data folder it altered.
 */
#include "platform/prefs/Settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Application.h"
#include "platform/core/Log.h"

namespace {

using platform::Settings;

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep runs side by side apart, as in
    // "settings-test-4711-MissingFileIsNoError".
    dir = std::filesystem::temp_directory_path() / ("settings-test-" + std::to_string(::getpid()) + "-" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string write(const std::string& content) {
    auto path = (dir / "settings.json").string();
    // The stream is a temporary, so the text is flushed and the file closed before the path is
    // returned. Earlier content is replaced, which lets a loop reuse the one file.
    std::ofstream(path) << content;
    return path;
  }

  std::filesystem::path dir;
};

TEST_F(SettingsTest, ShippedFileIsValid) {
  std::string error;
  const Settings s = Settings::merge(std::string(SD_SOURCE_DIR) + "/data/settings.json", Settings::defaults(), error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(s.promotionLinks.size(), 4u);
  EXPECT_FALSE(s.appOpenUnitId.empty());
}

TEST_F(SettingsTest, FileFieldsWinOverTheBase) {
  std::string error;
  const Settings s = Settings::merge(
      write(R"({"storePage": "https://store.example/shuttle", "isTest": false, "appOpenUnitId": "unit-7"})"),
      Settings::defaults(), error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(s.storePage, "https://store.example/shuttle");
  EXPECT_FALSE(s.isTest);
  EXPECT_EQ(s.appOpenUnitId, "unit-7");
  // The file does not give this field, so it must come through from the base.
  EXPECT_EQ(s.privacyPolicy, Settings::defaults().privacyPolicy);
}

TEST_F(SettingsTest, MissingFileIsNoError) {
  // A leftover text shows that merge clears the error itself on success; a caller may pass the
  // same string again.
  std::string error = "stale";
  const Settings s = Settings::merge((dir / "absent.json").string(), Settings::defaults(), error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(s.storePage, Settings::defaults().storePage);
}

TEST_F(SettingsTest, AFileThatIsNoFileIsNotWaitedOn) {
  const std::string path = (dir / "settings.json").string();
  // Opening a pipe for reading normally blocks until a writer appears, and there is none here. If
  // merge opened it without looking at its kind first, this test would hang rather than fail.
  ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
  std::string error;
  const Settings s = Settings::merge(path, Settings::defaults(), error);
  EXPECT_EQ(error, path + ": (whole file): it is a pipe, not a file");
  EXPECT_EQ(s.storePage, Settings::defaults().storePage);
}

TEST_F(SettingsTest, BadFileIsNamedWithItsFieldAndIgnoredWhole) {
  struct Case {
    std::string content;
    std::string message;  // after "<path>: "
  };
  // Each row has one fault. The second puts a good storePage before a bad privacyPolicy, so using
  // fields as they are read would be caught. Field names are matched by case, and list positions
  // count from 0, so the third link is promotionLinks[2].
  const Case cases[] = {
      {"{ not json", "(whole file): must be a JSON object"},
      {R"({"storePage": "https://ok.example", "privacyPolicy": "file:///etc/passwd"})",
       "privacyPolicy: must be an http or https address"},
      {R"({"facebookPage": 12})", "facebookPage: must be a text"},
      {R"({"promotionLinks": ["https://a.example"]})", "promotionLinks: must be a list of 4 addresses"},
      {R"({"promotionLinks": ["https://a.example", "https://b.example", "market://c", "https://d.example"]})",
       "promotionLinks[2]: must be an http or https address"},
      {R"({"isTest": "yes"})", "isTest: must be true or false"},
      {R"({"appOpenUnitId": ""})", "appOpenUnitId: must be a non-empty text"},
      {R"({"storepage": "https://typo.example"})", "storepage: unknown field"},
  };
  for (const Case& c : cases) {
    const std::string path = write(c.content);
    std::string error;
    const Settings s = Settings::merge(path, Settings::defaults(), error);
    EXPECT_EQ(error, path + ": " + c.message) << c.content;
    EXPECT_EQ(s.storePage, Settings::defaults().storePage) << "nothing of a bad file is used";
  }
}

TEST_F(SettingsTest, PlayersFileOverridesTheDataFileAndABadOneIsReported) {
  const auto data = dir / "data";
  const auto config = dir / "config";
  std::filesystem::create_directories(data);
  std::filesystem::create_directories(config / "shuttle-duty");
  // The data file sets two fields and the player's file only one of them. The result takes
  // storePage from the player and keeps isTest false from the data file.
  std::ofstream(data / "settings.json") << R"({"storePage": "https://data.example/store", "isTest": false})";
  std::ofstream(config / "shuttle-duty" / "settings.json") << R"({"storePage": "https://mine.example/store"})";
  std::vector<std::string> log;
  platform::Log::setSink([&log](const std::string& line) { log.push_back(line); });
  platform::Application::setDataDirectory(data.string());
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  // Comes after both folders are set, so that the next get() reads from them and not from what was
  // loaded earlier.
  Settings::reset();
  EXPECT_EQ(Settings::get().storePage, "https://mine.example/store");
  EXPECT_FALSE(Settings::get().isTest);
  EXPECT_TRUE(log.empty());

  const std::string user = (config / "shuttle-duty" / "settings.json").string();
  // The number 1 is no boolean, so the player's whole file drops out. storePage then falls back
  // one layer, to the data file, not to the built-in default.
  std::ofstream(user) << R"({"isTest": 1})";
  Settings::reset();
  EXPECT_EQ(Settings::get().storePage, "https://data.example/store");
  EXPECT_EQ(log, std::vector<std::string>{"Settings file not used: " + user + ": isTest: must be true or false"});

  ::unsetenv("XDG_CONFIG_HOME");
  // The sink refers to the local log, so it must go before the test returns. The reset comes last,
  // once the folders are back, so that later tests do not see settings from the temporary folder.
  platform::Log::setSink(nullptr);
  platform::Application::setDataDirectory("data");
  Settings::reset();
}

}  // namespace
