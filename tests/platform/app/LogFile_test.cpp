/*
 * Opens real log files in a scratch folder and checks what is left on disk: the text, the
 * permissions, the older logs shifted along by one name per open, and the error text when opening
 * fails. The tests write through the C stream that LogFile hands out, so text has to be flushed,
 * or its log gone out of scope, before a file is read back.
 */
#include "platform/app/LogFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

using namespace platform;
namespace fs = std::filesystem;

namespace {

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests that run at the same time out of each other's
    // folders.
    dir = fs::temp_directory_path() / ("sd-logfile-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // A file that cannot be opened reads as an empty string, so a missing log shows up as a failed
  // comparison.
  static std::string read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  fs::path dir;
};

TEST_F(LogFileTest, MakesItsFolderAndWritesAFreshLog) {
  std::string error;
  LogFile log;
  ASSERT_TRUE(log.open(dir / "state" / "shuttle-duty", error)) << error;
  std::fputs("line\n", log.stream());
  std::fflush(log.stream());
  EXPECT_EQ(read(dir / "state" / "shuttle-duty" / "log.txt"), "line\n");
  EXPECT_EQ(fs::status(dir / "state" / "shuttle-duty" / "log.txt").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(LogFileTest, KeepsTheLastFiveRuns) {
  // Each run's log names its run; after the seventh, runs 3 to 7 are left.
  for (int run = 1; run <= 7; ++run) {
    std::string error;
    // The log lives for one pass only. Its text is not flushed here, so it has to reach the file
    // when the log goes out of scope, before the next open moves that file along.
    LogFile log;
    ASSERT_TRUE(log.open(dir, error)) << error;
    std::fprintf(log.stream(), "run %d\n", run);
  }
  const struct {
    const char* name;
    const char* text;
  } kept[] = {{"log.txt", "run 7\n"},
              {"log.1.txt", "run 6\n"},
              {"log.2.txt", "run 5\n"},
              {"log.3.txt", "run 4\n"},
              {"log.4.txt", "run 3\n"}};
  for (const auto& [name, text] : kept) EXPECT_EQ(read(dir / name), text) << name;
  EXPECT_FALSE(fs::exists(dir / "log.5.txt"));
  // Counts everything in the folder, so a stray file under another name fails too.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), LogFile::kKept);
}

TEST_F(LogFileTest, NeverWritesThroughAPlantedLink) {
  fs::create_directories(dir);
  std::ofstream(dir / "victim") << "keep me\n";
  // Links every name the rotation uses to the victim, so both the shifting of old logs and the
  // opening of the new one meet a link.
  for (int age = 0; age < LogFile::kKept; ++age) fs::create_symlink(dir / "victim", LogFile::nameOf(dir, age));
  std::string error;
  LogFile log;
  ASSERT_TRUE(log.open(dir, error)) << error;
  std::fputs("line\n", log.stream());
  std::fflush(log.stream());
  EXPECT_EQ(read(dir / "victim"), "keep me\n");
  EXPECT_FALSE(fs::is_symlink(dir / "log.txt"));
  EXPECT_EQ(read(dir / "log.txt"), "line\n");
}

TEST_F(LogFileTest, AFolderThatCannotBeMadeIsNamedInTheError) {
  fs::create_directories(dir);
  std::ofstream(dir / "file") << "not a folder\n";
  std::string error;
  LogFile log;
  // A plain file stands where a parent folder is needed, so creating the folders must fail.
  EXPECT_FALSE(log.open(dir / "file" / "shuttle-duty", error));
  EXPECT_EQ(log.stream(), nullptr);
  EXPECT_NE(error.find((dir / "file" / "shuttle-duty").string()), std::string::npos) << error;
}

TEST_F(LogFileTest, NoHomeFolderMeansNoLogRatherThanOneWhereverTheGameStarted) {
  std::string error;
  LogFile log;
  EXPECT_FALSE(log.open(fs::path(".local") / "state" / "shuttle-duty", error));
  EXPECT_EQ(error, "no home folder to keep it in");
  // This looks in the working directory, so the test needs to be run from a folder that has no
  // .local of its own.
  EXPECT_FALSE(fs::exists(".local"));
}

}  // namespace
