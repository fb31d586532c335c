#include "art/LevelPicture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "levels/LevelLibrary.h"
#include "platform/ui/Sprite.h"

namespace fs = std::filesystem;

namespace {

class LevelPictureTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("level-pictures-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  static std::string shipped(int mode, int level) {
    return std::string(SD_SOURCE_DIR) + "/data/" + LevelLibrary::relativePath(mode, level);
  }
  static std::string text(const std::string& path) {
    std::string error;
    return LevelLibrary::read(path, error);
  }
  fs::path dir;
};

// Drawn from the level: its roads and bays are on the picture, and two
// levels do not look alike.
TEST_F(LevelPictureTest, IsAMapOfTheLevel) {
  const Level city = LevelLibrary::load(shipped(0, 1), 0);
  ASSERT_TRUE(city.ok()) << city.error;
  const auto picture = LevelPicture::paint(city);
  ASSERT_EQ(picture->width, LevelPicture::kWidth);
  ASSERT_EQ(picture->height, LevelPicture::kHeight);
  ASSERT_EQ(picture->rgba.size(), static_cast<std::size_t>(LevelPicture::kWidth * LevelPicture::kHeight * 4));
  int asphalt = 0, bay = 0;
  for (std::size_t i = 0; i < picture->rgba.size(); i += 4) {
    const auto* p = &picture->rgba[i];
    if (p[0] < 70 && p[1] < 70 && p[2] < 70) ++asphalt;
    if (p[0] > 230 && p[1] > 180 && p[2] < 90) ++bay;
  }
  EXPECT_GT(asphalt, 200) << "the roads";
  EXPECT_GT(bay, 20) << "the bays";
  const Level other = LevelLibrary::load(shipped(0, 2), 0);
  EXPECT_NE(LevelPicture::paint(other)->rgba, picture->rgba);
  EXPECT_EQ(LevelPicture::paint(Level{})->rgba.size(), picture->rgba.size()) << "an empty level is a plain ground";
}

// Kept under a name carrying the file's hash: read back while the file is
// the same, painted again once it changes; a file that does not load has none.
TEST_F(LevelPictureTest, IsKeptInTheCacheUntilItsFileChanges) {
  const fs::path level = dir / "03.json";
  fs::copy_file(shipped(0, 3), level);
  const auto painted = LevelPicture::of(level.string(), 0, dir / "kept");
  ASSERT_NE(painted, nullptr);
  const fs::path kept = LevelPicture::keptFile(dir / "kept", level.string(), 0, text(level.string()));
  ASSERT_TRUE(fs::exists(kept));
  const auto again = LevelPicture::of(level.string(), 0, dir / "kept");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->rgba, painted->rgba) << "read back as painted";

  // What is kept is what is shown: a changed kept file shows as changed.
  {
    std::fstream edit(kept, std::ios::in | std::ios::out | std::ios::binary);
    edit.seekp(-4, std::ios::end);
    edit.write("\x01\x02\x03\x04", 4);
  }
  EXPECT_NE(LevelPicture::of(level.string(), 0, dir / "kept")->rgba, painted->rgba);

  // The level edited: a new name, a new painting.
  std::string source = text(level.string());
  source.insert(source.find('{') + 1, "\n");
  std::ofstream(level, std::ios::trunc) << source;
  const fs::path renamed = LevelPicture::keptFile(dir / "kept", level.string(), 0, source);
  EXPECT_NE(renamed, kept);
  const auto repainted = LevelPicture::of(level.string(), 0, dir / "kept");
  ASSERT_NE(repainted, nullptr);
  EXPECT_TRUE(fs::exists(renamed));
  EXPECT_EQ(repainted->rgba, painted->rgba) << "the same level, the same map";

  // A truncated kept file is painted again, not shown half.
  fs::resize_file(renamed, 40);
  EXPECT_EQ(LevelPicture::of(level.string(), 0, dir / "kept")->rgba, painted->rgba);

  std::ofstream(level, std::ios::trunc) << "{ not a level";
  EXPECT_EQ(LevelPicture::of(level.string(), 0, dir / "kept"), nullptr);
  EXPECT_EQ(LevelPicture::of((dir / "missing.json").string(), 0, dir / "kept"), nullptr);
}

}  // namespace
