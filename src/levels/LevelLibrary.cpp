#include "levels/LevelLibrary.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

#include "levels/LevelDerivation.h"
#include "levels/LevelSource.h"

namespace {
constexpr std::size_t kMaxFileBytes = 256 * 1024;  // a hand-written level is a few kilobytes
}

std::string LevelLibrary::relativePath(int mode, int level) {
  return fmt::format("levels/{}/{:02}.json", mode == 1 ? "offroad" : "city", level);
}

Level LevelLibrary::load(const std::string& path, int mode) {
  std::ifstream in(path, std::ios::binary);
  Level failed;
  if (!in) {
    failed.error = path + ": cannot be read (missing or not a file)";
    return failed;
  }
  std::stringstream text;
  text << in.rdbuf();
  if (text.str().size() > kMaxFileBytes) {
    failed.error =
        fmt::format("{}: is {} bytes, more than the {} a level may be", path, text.str().size(), kMaxFileBytes);
    return failed;
  }
  return parse(text.str(), path, mode);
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
