#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "levels/Level.h"

namespace platform {
class Sprite;
}

// The face of a level on its card: a map of the level drawn from the level
// itself, north up, fitted to the picture: its ground, water, roads, bays
// and the bus's start. Painted on a worker and kept in the cache folder,
// so a level is drawn again only once its file changes.
class LevelPicture {
 public:
  static constexpr int kWidth = 176, kHeight = 96;

  // Any thread. An empty level gives a plain ground.
  static std::shared_ptr<platform::Sprite> paint(const Level& level);
  // The picture of the level file at `path`: read back from `cacheDir` when
  // a picture of this very text is kept there, else painted and kept (a
  // cache that cannot be written only costs the next start a painting).
  // Null when the file cannot be read or does not load. Any thread.
  static std::shared_ptr<const platform::Sprite> of(const std::string& path, int mode,
                                                    const std::filesystem::path& cacheDir);
  // Where the picture of this text is kept: the name carries its hash.
  static std::filesystem::path keptFile(const std::filesystem::path& cacheDir, const std::string& path, int mode,
                                        const std::string& text);
};
