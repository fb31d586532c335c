/*
 * Checks the search for the game's data folder against a small tree built under the temporary
 * folder. The fixture's find() passes an override and a binary's folder to DataDirectory::find,
 * turns a failure into an empty string and keeps the message in error. A folder counts as game
 * data when it holds vehicles.json.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "platform/app/DataDirectory.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// A prefix with an installed data folder, one laid out as Debian keeps
// games, a build tree with a data folder
// of its own, and a folder with no data at all.
class DataDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("sd-data-" + std::to_string(::getpid()));
    for (const char* dir : {"usr/bin", "usr/share/shuttle-duty", "debian/usr/games",
                            "debian/usr/share/games/shuttle-duty", "build/src", "build/data", "override", "empty"}) {
      fs::create_directories(root / dir);
    }
    // Only these four can be found; "empty" exists but has no vehicles.json, which makes it the
    // failing case.
    for (const char* dir :
         {"usr/share/shuttle-duty", "debian/usr/share/games/shuttle-duty", "build/data", "override"}) {
      std::ofstream(root / dir / "vehicles.json") << "{}";
    }
  }
  void TearDown() override { fs::remove_all(root); }
  std::string find(const char* override, const fs::path& binaryDir) {
    // Cleared so that a message left by an earlier call cannot satisfy a later check.
    error.clear();
    return DataDirectory::find(override, binaryDir.string() + "/", error).value_or("");
  }
  fs::path root;
  std::string error;
};

TEST_F(DataDirectoryTest, InstalledDataIsFoundBesideTheBinary) {
  EXPECT_EQ(find(nullptr, root / "usr/bin"), (root / "usr/share/shuttle-duty").string());
}

TEST_F(DataDirectoryTest, DataInstalledAsDebianKeepsGamesIsFoundBesideTheBinary) {
  EXPECT_EQ(find(nullptr, root / "debian/usr/games"), (root / "debian/usr/share/games/shuttle-duty").string());
}

TEST_F(DataDirectoryTest, BuildTreeDataIsFoundBesideTheBinary) {
  EXPECT_EQ(find(nullptr, root / "build/src"), (root / "build/data").string());
}

TEST_F(DataDirectoryTest, TheVariableOverridesBoth) {
  const std::string override = (root / "override").string();
  EXPECT_EQ(find(override.c_str(), root / "usr/bin"), override);
  EXPECT_EQ(find("", root / "usr/bin"), (root / "usr/share/shuttle-duty").string());  // empty: not set
}

TEST_F(DataDirectoryTest, NoDataSaysWhereItLooked) {
  EXPECT_EQ(find(nullptr, root / "empty"), "");
  // The places tried lie beside the binary's folder, not inside it: for root/empty that is
  // root/share.
  EXPECT_NE(error.find((root / "share/shuttle-duty").string()), std::string::npos) << error;
  EXPECT_NE(error.find((root / "share/games/shuttle-duty").string()), std::string::npos) << error;
  EXPECT_NE(error.find("SHUTTLE_DUTY_DATA"), std::string::npos) << error;

  const std::string wrong = (root / "empty").string();
  // The installed data beside usr/bin would have been found, so an empty result shows that a wrong
  // override fails outright and does not fall back.
  EXPECT_EQ(find(wrong.c_str(), root / "usr/bin"), "");
  EXPECT_EQ(error, "SHUTTLE_DUTY_DATA: " + wrong + " holds no game data (no vehicles.json)");
}

}  // namespace
