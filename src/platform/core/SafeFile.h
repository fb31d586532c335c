#pragma once
#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

// Reading and writing the files in the player's folders, none of which the
// game can trust: a file may be a folder, a FIFO, /dev/zero, a link planted
// where a new file goes, or simply unreadable. Nothing here throws; what
// went wrong comes back as a reason fit for a message ("it is a folder").
class SafeFile {
 public:
  enum class Read { ok, missing, tooLarge, unreadable };
  // Reads the regular file at `file` whole into `bytes`. Links are followed,
  // but only a regular file at their end is read; the open does not wait on
  // a FIFO, and no more than `cap` + 1 bytes are ever read. Anything but
  // `ok` comes with `error` set and `bytes` empty.
  static Read read(const std::filesystem::path& file, std::size_t cap, std::string& bytes, std::string& error);

  // Puts `pieces`, one after the other, in place of `file` (made with its
  // folder when missing): written to a new file beside it, made so that no
  // link can be written through, flushed to the disk and renamed over the
  // target. A link at `file` itself is replaced, never followed. A crash
  // leaves the old file whole. False with `error` set.
  static bool replace(const std::filesystem::path& file, std::initializer_list<std::string_view> pieces,
                      std::string& error);
  static bool replace(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    return replace(file, {bytes}, error);
  }

  // Renames `file` to `file` + `suffix`, or when that is taken to the first
  // free "-2", "-3" … after it: nothing already there is ever replaced.
  // The name it now has; empty, with `error` set, when it could not move.
  static std::filesystem::path moveAside(const std::filesystem::path& file, const std::string& suffix,
                                         std::string& error);
  // Renames `from` to `to` unless something is at `to` already; false with
  // `error` set when it did not.
  static bool renameFresh(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error);

  enum class Made { written, taken, failed };
  // Writes `bytes` to `file`, which must not exist yet, not even as a link.
  // `taken` when something is there already; `failed` with `error` set.
  static Made createNew(const std::filesystem::path& file, std::string_view bytes, std::string& error);
};

}  // namespace platform
