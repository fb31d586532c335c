/*
 * Checks capped reading, replacing, creating and moving aside against real files, links, pipes and
 * devices. The calls give a result and put the reason for a failure into an error string; the
 * tests look at both, and at what is left on disk. Each test has a temporary folder of its own,
 * deleted at the end.
 */
#include "platform/core/SafeFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

using platform::SafeFile;
namespace fs = std::filesystem;

namespace {

class SafeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "safe-file-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }
  static std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Directory iteration has no fixed order, so the names are sorted before they are compared. A
  // temporary file left behind would show up as an extra name.
  std::vector<fs::path> listing() const {
    std::vector<fs::path> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir;
};

TEST_F(SafeFileTest, ReadsOnlyRegularFilesUpToTheCap) {
  // Ten bytes is exactly the cap used below and must still be read; one byte more is too many.
  std::ofstream(dir / "ten") << "0123456789";
  std::ofstream(dir / "eleven") << "0123456789A";
  fs::create_directory(dir / "folder");
  // Opening a pipe for reading normally blocks until something opens it for writing, so the read
  // must not simply open it and wait.
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
  // Links are followed, as the link to "ten" shows, but what they lead to must be a regular file.
  // This one leads to a device that never runs out of bytes.
  fs::create_symlink("/dev/zero", dir / "zero");
  fs::create_symlink(dir / "ten", dir / "link");
  using Read = SafeFile::Read;
  struct Case {
    const char* name;
    Read read;
    const char* said;
  } cases[] = {
      {"ten", Read::ok, ""},
      {"link", Read::ok, ""},
      {"eleven", Read::tooLarge, "it is larger than the 10 bytes"},
      {"folder", Read::unreadable, "it is a folder"},
      {"fifo", Read::unreadable, "it is a pipe"},
      {"zero", Read::unreadable, "it is a device"},
      {"missing", Read::missing, "no such file"},
  };
  for (const Case& c : cases) {
    std::string bytes, error;
    EXPECT_EQ(SafeFile::read(dir / c.name, 10, bytes, error), c.read) << c.name;
    EXPECT_NE(error.find(c.said), std::string::npos) << c.name << ": " << error;
    // A refused file hands over no bytes at all, not even the first ten of "eleven".
    EXPECT_EQ(bytes, c.read == Read::ok ? "0123456789" : "") << c.name;
  }
}

TEST_F(SafeFileTest, ReadsFilesThatTellNoSize) {
  std::string bytes, error;
  // Files in /proc report a size of 0 but do have content, so the reader has to count the bytes as
  // they come, both to get the text and to keep to the cap of 4 below.
  ASSERT_EQ(SafeFile::read("/proc/self/status", 1 << 20, bytes, error), SafeFile::Read::ok) << error;
  EXPECT_NE(bytes.find("Name:"), std::string::npos);
  EXPECT_EQ(SafeFile::read("/proc/self/status", 4, bytes, error), SafeFile::Read::tooLarge);
  // This file can be opened, but nothing is mapped at address 0 where reading starts, so it is the
  // read itself that fails.
  EXPECT_EQ(SafeFile::read("/proc/self/mem", 1 << 20, bytes, error), SafeFile::Read::unreadable);
  EXPECT_FALSE(error.empty());
}

TEST_F(SafeFileTest, ReplacesWithoutWritingThroughALink) {
  std::ofstream(dir / "victim") << "the player's own";
  fs::create_symlink(dir / "victim", dir / "kept.sdreplay");
  std::string error;
  // Opening the link for writing would have changed "victim"; the link itself has to give way to a
  // regular file. The content is given in two pieces, which are written one after the other.
  ASSERT_TRUE(SafeFile::replace(dir / "kept.sdreplay", {"new ", "bytes"}, error)) << error;
  EXPECT_EQ(contents(dir / "victim"), "the player's own");
  EXPECT_FALSE(fs::is_symlink(dir / "kept.sdreplay"));
  EXPECT_EQ(contents(dir / "kept.sdreplay"), "new bytes");
  ASSERT_TRUE(SafeFile::replace(dir / "kept.sdreplay", "again", error)) << error;
  EXPECT_EQ(contents(dir / "kept.sdreplay"), "again");
  EXPECT_EQ(listing(), (std::vector<fs::path>{"kept.sdreplay", "victim"}));
  ASSERT_TRUE(SafeFile::replace(dir / "made" / "on the way", "x", error)) << error;
  EXPECT_EQ(contents(dir / "made" / "on the way"), "x");
}

TEST_F(SafeFileTest, AFailedReplaceLeavesNothingBehind) {
  fs::create_directories(dir / "a folder" / "inside");
  std::string error;
  // A folder that is not empty stands where the file should go, so the bytes cannot take its
  // place, and the listing shows that no partly written file stays beside it.
  EXPECT_FALSE(SafeFile::replace(dir / "a folder", "bytes", error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(listing(), (std::vector<fs::path>{"a folder"}));
  std::ofstream(dir / "a file") << "not a folder";
  EXPECT_FALSE(SafeFile::replace(dir / "a file" / "below", "bytes", error));
  EXPECT_NE(error.find("folder"), std::string::npos) << error;
}

TEST_F(SafeFileTest, CreatesOnlyWhereNothingIs) {
  std::ofstream(dir / "taken") << "the player's own";
  fs::create_symlink(dir / "nowhere", dir / "dangling");
  std::string error;
  EXPECT_EQ(SafeFile::createNew(dir / "taken", "x", error), SafeFile::Made::taken);
  // A link that leads nowhere still takes up the name. fs::exists follows links and would call the
  // place free, and writing through it would make "nowhere".
  EXPECT_EQ(SafeFile::createNew(dir / "dangling", "x", error), SafeFile::Made::taken);
  EXPECT_FALSE(fs::exists(dir / "nowhere"));
  EXPECT_EQ(SafeFile::createNew(dir / "new", "bytes", error), SafeFile::Made::written);
  EXPECT_EQ(contents(dir / "new"), "bytes");
  // Unlike replace, createNew does not make the missing parent folder.
  EXPECT_EQ(SafeFile::createNew(dir / "no folder" / "new", "x", error), SafeFile::Made::failed);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(contents(dir / "taken"), "the player's own");
}

TEST_F(SafeFileTest, MovesAsideNeverOverAnother) {
  std::string error;
  // Each round has to write the file again because the round before moved it away. After the third
  // one nothing is left to move, which gives the empty path checked at the end.
  for (const char* text : {"first", "second", "third"}) {
    std::ofstream(dir / "options.json") << text;
    EXPECT_FALSE(SafeFile::moveAside(dir / "options.json", ".broken", error).empty()) << error;
  }
  EXPECT_EQ(contents(dir / "options.json.broken"), "first");
  EXPECT_EQ(contents(dir / "options.json.broken-2"), "second");
  EXPECT_EQ(contents(dir / "options.json.broken-3"), "third");
  EXPECT_TRUE(SafeFile::moveAside(dir / "options.json", ".broken", error).empty());
  EXPECT_NE(error.find("no such file"), std::string::npos) << error;
}

}  // namespace
