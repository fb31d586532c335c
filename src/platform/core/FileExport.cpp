/*
 * Copies a file into a folder without overwriting anything there. copyInto() reads the whole
 * source into memory, makes the folder, then tries numbered names through writeNew() until one is
 * free. The two share `errno`: EEXIST means try the next name, and any other value ends the search
 * with an error.
 */
#include "platform/core/FileExport.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace platform {
namespace {
constexpr int kMostNames = 1000;

// Writes `bytes` to a file that must not exist yet; false with errno set.
bool writeNew(const std::filesystem::path& to, const std::string& bytes) {
  // O_EXCL makes the existence check and the creation one step, so a file that appears between two
  // tries is not overwritten.
  const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // close() and unlink() may change errno, so the cause is kept for the caller while the
      // partial file is removed.
      const int why = errno;
      ::close(fd);
      ::unlink(to.c_str());
      errno = why;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return ::close(fd) == 0;
}
}  // namespace

std::optional<std::filesystem::path> FileExport::copyInto(const std::filesystem::path& file,
                                                          const std::filesystem::path& folder, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read " + file.string();
    return std::nullopt;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = "cannot make the folder " + folder.string() + ": " + ec.message();
    return std::nullopt;
  }
  const std::string stem = file.stem().string();
  const std::string extension = file.extension().string();
  // For "run.wav" the names tried are "run.wav", "run-2.wav" and so on up to "run-1000.wav".
  for (int n = 1; n <= kMostNames; ++n) {
    const std::filesystem::path to = folder / (n == 1 ? stem + extension : stem + "-" + std::to_string(n) + extension);
    if (writeNew(to, bytes)) return to;
    if (errno != EEXIST) {
      error = "cannot write " + to.string() + ": " + std::strerror(errno);
      return std::nullopt;
    }
  }
  error = "every name like " + (folder / (stem + extension)).string() + " is taken";
  return std::nullopt;
}

}  // namespace platform
