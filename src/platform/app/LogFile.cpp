#include "platform/app/LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace platform {
namespace {
namespace fs = std::filesystem;

// A new regular file of the player's alone. A name planted in the folder
// (a link to some other file, a pipe) is refused, never written through.
int createNew(const fs::path& file) {
  return ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
}
}  // namespace

LogFile::~LogFile() {
  if (file_) std::fclose(file_);
}

fs::path LogFile::nameOf(const fs::path& dir, int age) {
  return dir / (age == 0 ? std::string("log.txt") : "log." + std::to_string(age) + ".txt");
}

bool LogFile::open(const fs::path& dir, std::string& error) {
  if (!dir.is_absolute()) {  // no home folder: a relative one would land wherever the game was started
    error = "no home folder to keep it in";
    return false;
  }
  std::error_code failed;
  fs::create_directories(dir, failed);
  if (failed) {
    error = "cannot make " + dir.string() + ": " + failed.message();
    return false;
  }
  // A rename moves a name, never what a link points to.
  for (int age = kKept - 1; age > 0; --age) {
    if (::rename(nameOf(dir, age - 1).c_str(), nameOf(dir, age).c_str()) != 0 && errno != ENOENT) {
      error = "cannot keep " + nameOf(dir, age - 1).string() + ": " + std::strerror(errno);
      return false;
    }
  }
  const fs::path name = nameOf(dir, 0);
  const int fd = createNew(name);
  if (fd < 0) {
    error = "cannot write " + name.string() + ": " + std::strerror(errno);
    return false;
  }
  file_ = ::fdopen(fd, "w");
  if (!file_) {
    error = "cannot write " + name.string() + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  return true;
}

}  // namespace platform
