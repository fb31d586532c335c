#include "levels/LevelLibrary.h"

#include <fmt/format.h>

#include "levels/LevelDerivation.h"
#include "levels/LevelSource.h"
#include "platform/core/SafeFile.h"

namespace {
constexpr std::size_t kMaxFileBytes = 256 * 1024;  // a hand-written level is a few kilobytes

// The file's text, or the problem that keeps it from being read. Only a
// regular file is read, and never past the cap: a level may be a link to
// /dev/zero or a FIFO.
std::string readFile(const std::string& path, std::string& error) {
  std::string text, why;
  switch (platform::SafeFile::read(path, kMaxFileBytes, text, why)) {
    case platform::SafeFile::Read::ok: return text;
    case platform::SafeFile::Read::tooLarge:
      error = fmt::format("{}: is more than the {} bytes a level may be", path, kMaxFileBytes);
      return {};
    case platform::SafeFile::Read::missing: error = path + ": cannot be read (missing or not a file)"; return {};
    case platform::SafeFile::Read::unreadable: break;
  }
  error = path + ": cannot be read (" + why + ")";
  return {};
}
}  // namespace

std::string LevelLibrary::read(const std::string& path, std::string& error) { return readFile(path, error); }

std::string LevelLibrary::name(const std::string& path, int mode) {
  std::string error;
  const std::string text = readFile(path, error);
  if (!error.empty()) return "";
  const LevelSource source = LevelSource::parse(text, path, mode);
  return source.error.empty() ? source.name : "";
}

std::string LevelLibrary::relativePath(int mode, int level) {
  // Mode 0, level 3 gives levels/city/03.json. A mode other than 1 reads as city, and the number
  // is padded to two digits.
  return fmt::format("levels/{}/{:02}.json", mode == 1 ? "offroad" : "city", level);
}

Level LevelLibrary::load(const std::string& path, int mode) {
  Level failed;
  const std::string text = readFile(path, failed.error);
  if (!failed.ok()) return failed;
  return parse(text, path, mode);
}

std::string LevelLibrary::problem(const std::string& path, int mode) {
  std::string error;
  const std::string text = readFile(path, error);
  if (!error.empty()) return error;
  return LevelSource::parse(text, path, mode).error;
}

Level LevelLibrary::parse(const std::string& text, const std::string& fileName, int mode) {
  const LevelSource source = LevelSource::parse(text, fileName, mode);
  if (!source.error.empty()) {
    Level failed;
    failed.error = source.error;
    return failed;
  }
  return LevelDerivation::derive(source, mode, fileName);
}
