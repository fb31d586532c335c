#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// Copies a file out of the game's folders into one of the player's.
class FileExport {
 public:
  // Copies `file` into `folder` (made when missing) under its own name, or,
  // when that is taken, the first free "stem-2.ext", "stem-3.ext" …: an
  // existing file is never written over, even one made meanwhile. Returns
  // where it went; nothing, with `error` saying why, when it could not.
  static std::optional<std::filesystem::path> copyInto(const std::filesystem::path& file,
                                                       const std::filesystem::path& folder, std::string& error);
};

}  // namespace platform
