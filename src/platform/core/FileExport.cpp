/*
 * Reads the whole file into memory, makes the folder, then tries one name after another until
 * SafeFile::createNew() accepts one; the bytes are read once and reused for each try.
 */
#include "platform/core/FileExport.h"

#include <system_error>

#include "platform/core/SafeFile.h"

namespace platform {
namespace {
// The plain name counts as the first, so the last one tried has -1000 after its stem.
constexpr int kMostNames = 1000;
constexpr std::size_t kLargest = 64u << 20;  // what the game exports, a replay or a picture, is far smaller
}  // namespace

std::optional<std::filesystem::path> FileExport::copyInto(const std::filesystem::path& file,
                                                          const std::filesystem::path& folder, std::string& error) {
  std::string bytes;
  if (SafeFile::read(file, kLargest, bytes, error) != SafeFile::Read::ok) {
    error = "cannot read " + file.string() + ": " + error;
    return std::nullopt;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = "cannot make the folder " + folder.string() + ": " + ec.message();
    return std::nullopt;
  }
  const std::string stem = file.stem().string();
  const std::string extension = file.extension().string();
  for (int n = 1; n <= kMostNames; ++n) {
    const std::filesystem::path to = folder / (n == 1 ? stem + extension : stem + "-" + std::to_string(n) + extension);
    const SafeFile::Made made = SafeFile::createNew(to, bytes, error);
    // A result that is neither written nor failed means the name is taken, so the loop goes on:
    // after run.dat comes run-2.dat.
    if (made == SafeFile::Made::written) return to;
    if (made == SafeFile::Made::failed) {
      error = "cannot write " + to.string() + ": " + error;
      return std::nullopt;
    }
  }
  error = "every name like " + (folder / (stem + extension)).string() + " is taken";
  return std::nullopt;
}

}  // namespace platform
