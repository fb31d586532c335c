/*
 * Copies a small replay file into other folders with FileExport::copyInto and checks the path it
 * returns, the bytes that arrive and the error text when it refuses. Each test works in a
 * temporary folder of its own, which the fixture fills beforehand and deletes afterwards.
 */
#include "platform/core/FileExport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using platform::FileExport;
namespace fs = std::filesystem;

namespace {

class FileExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X's in place, so it needs a writable buffer, and dir is read from
    // that same buffer afterwards.
    std::string pattern = (fs::temp_directory_path() / "export-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    source = dir / "game" / "city-03-best.sdreplay";
    fs::create_directories(source.parent_path());
    // The length 12 keeps the zero byte and the five letters after it; without it the string would
    // end after "replay".
    std::ofstream(source, std::ios::binary) << std::string("replay\0bytes", 12);
  }
  void TearDown() override { fs::remove_all(dir); }
  static std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path dir, source;
};

TEST_F(FileExportTest, NeverWritesOverAFileAndSaysWhereItWent) {
  const fs::path docs = dir / "home" / "Documents";  // made on the way
  std::string error;
  const auto first = FileExport::copyInto(source, docs, error);
  ASSERT_TRUE(first) << error;
  EXPECT_EQ(*first, docs / "city-03-best.sdreplay");
  EXPECT_EQ(read(*first), read(source));
  // With the -2 name already taken, the next export has to go on to -3.
  std::ofstream(docs / "city-03-best-2.sdreplay") << "the player's own";
  const auto second = FileExport::copyInto(source, docs, error);
  ASSERT_TRUE(second) << error;
  EXPECT_EQ(*second, docs / "city-03-best-3.sdreplay");
  EXPECT_EQ(read(docs / "city-03-best-2.sdreplay"), "the player's own");
  EXPECT_EQ(read(*second), read(source));
}

TEST_F(FileExportTest, WhatCannotBeDoneIsSaid) {
  std::string error;
  EXPECT_FALSE(FileExport::copyInto(dir / "missing.sdreplay", dir / "out", error));
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
  fs::create_directory(dir / "a folder.sdreplay");
  EXPECT_FALSE(FileExport::copyInto(dir / "a folder.sdreplay", dir / "out", error));
  EXPECT_NE(error.find("it is a folder"), std::string::npos) << error;
  std::ofstream(dir / "a file") << "not a folder";
  EXPECT_FALSE(FileExport::copyInto(source, dir / "a file", error));
  EXPECT_NE(error.find("cannot make the folder"), std::string::npos) << error;
  EXPECT_EQ(read(dir / "a file"), "not a folder");
}

}  // namespace
