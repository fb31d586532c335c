/*
 * Does file work through POSIX calls and turns their errno values into short reasons. Content is
 * written to a name that did not exist before, flushed and closed; replace() then renames that new
 * file over its target, while createNew() writes at the final name directly. Failed writes remove
 * what they made. The helpers keep errno intact across cleanup, because callers build their
 * message from it afterwards, and moveAside() uses it to tell a taken name from a real failure.
 */
#include "platform/core/SafeFile.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

namespace platform {
namespace {
// Lowercases the first letter of the system's text so that it can follow other words in a message.
std::string reason(int error) {
  if (error == EISDIR) return "it is a folder";
  if (error == ELOOP) return "it is a link";
  std::string said = std::strerror(error);
  if (!said.empty()) said[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(said[0])));
  return said;
}

// Covers what open() accepts but read() must refuse; a folder, for one, opens read-only without an
// error.
std::string kind(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder";
  if (S_ISFIFO(mode)) return "it is a pipe, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
  if (S_ISSOCK(mode)) return "it is a socket, not a file";
  return "it is not a regular file";
}

// Writes all of `bytes` to `fd`; errno set when false.
bool writeAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  // write() may take only part of the bytes, so the loop goes on from where it stopped; a signal's
  // interruption is simply retried.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      // A write of 0 bytes sets no errno, so one is supplied; returning here also keeps the loop
      // from spinning.
      errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Closes `fd`; on a failure with errno set, and `file` removed.
void giveUp(int fd, const std::filesystem::path& file) {
  // close() and unlink() may overwrite errno, and the caller still has to report the first
  // failure.
  const int why = errno;
  ::close(fd);
  ::unlink(file.c_str());
  errno = why;
}

// A name beside `file` that no one else is likely to pick.
std::filesystem::path partName(const std::filesystem::path& file) {
  // The counter separates calls within one process, the process id separates processes.
  static std::atomic<unsigned> counter{0};
  const auto now = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  return file.string() + fmt::format(".{}-{:x}-{}.part", ::getpid(), now & 0xffffff, counter++);
}
}  // namespace

SafeFile::Read SafeFile::read(const std::filesystem::path& file, std::size_t cap, std::string& bytes,
                              std::string& error) {
  bytes.clear();
  error.clear();
  // Non-blocking, so a FIFO put there cannot hold the open until a writer comes.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    // Noted before reason() runs, which may change errno.
    const bool missing = errno == ENOENT;
    error = reason(errno);
    return missing ? Read::missing : Read::unreadable;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error = reason(errno);
    ::close(fd);
    return Read::unreadable;
  }
  if (!S_ISREG(st.st_mode)) {
    error = kind(st.st_mode);
    ::close(fd);
    return Read::unreadable;
  }
  // The size told is only a hint: the file may grow while it is read.
  const auto told = static_cast<std::size_t>(st.st_size);
  // One byte of room beyond the expected size lets the end show without growing: with a size of 4
  // and a cap of 10 the buffer is 5, 4 bytes arrive, and the next read gives 0.
  bytes.resize(std::min(told, cap) + 1);
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = reason(errno);
      ::close(fd);
      bytes.clear();
      return Read::unreadable;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
    // A full buffer means more may follow. With a cap of 10 it grows from 5 to 10 to 11; once 11
    // bytes are in, the loop ends and the file counts as too large.
    if (got == bytes.size() && got <= cap) bytes.resize(std::min(got * 2, cap + 1));
  }
  ::close(fd);
  bytes.resize(got);
  if (got > cap) {
    error = fmt::format("it is larger than the {} bytes it may be", cap);
    bytes.clear();
    return Read::tooLarge;
  }
  return Read::ok;
}

bool SafeFile::replace(const std::filesystem::path& file, std::initializer_list<std::string_view> pieces,
                       std::string& error) {
  error.clear();
  std::error_code ec;
  // A bare file name has no parent path; "." lets the folder be opened for the flush at the end.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = "its folder cannot be made: " + ec.message();
    return false;
  }
  std::filesystem::path part;
  int fd = -1;
  // O_EXCL with O_NOFOLLOW: a link or file already at the name is never opened.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    part = partName(file);
    fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    // Only a taken name is worth another try; other errors end the loop.
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    error = reason(errno);
    return false;
  }
  for (const std::string_view piece : pieces) {
    if (!writeAll(fd, piece)) {
      giveUp(fd, part);
      error = reason(errno);
      return false;
    }
  }
  // The data must reach the disk before the rename, or a power cut could leave the new name on
  // incomplete content.
  if (::fsync(fd) != 0) {
    giveUp(fd, part);
    error = reason(errno);
    return false;
  }
  // close() can still report a failed write. The descriptor is not closed a second time, so
  // giveUp() is not used here.
  if (::close(fd) != 0) {
    error = reason(errno);
    ::unlink(part.c_str());
    return false;
  }
  // rename() replaces whatever is at `file`, a link included, and never follows it.
  if (::rename(part.c_str(), file.c_str()) != 0) {
    error = reason(errno);
    ::unlink(part.c_str());
    return false;
  }
  // So that the rename itself outlives a power cut.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The new file is already in place, so failing to open the folder does not turn the result into
  // a failure.
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

std::filesystem::path SafeFile::moveAside(const std::filesystem::path& file, const std::string& suffix,
                                          std::string& error) {
  error.clear();
  constexpr int kMostNames = 1000;
  for (int n = 1; n <= kMostNames; ++n) {
    // For "a.txt" and ".bad" the names tried are "a.txt.bad", "a.txt.bad-2" and so on up to
    // "a.txt.bad-1000".
    std::filesystem::path to = file.string() + suffix + (n == 1 ? "" : "-" + std::to_string(n));
    if (renameFresh(file, to, error)) return to;
    // Relies on renameFresh() leaving errno set; any error but a taken name ends the search, with
    // its reason in `error`.
    if (errno != EEXIST) return {};
  }
  error = fmt::format("every name like {}{} is taken", file.string(), suffix);
  return {};
}

bool SafeFile::renameFresh(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) {
  // The kernel checks and renames in one step, so nothing can appear at `to` in between.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  const int why = errno;
  error = reason(why);
  errno = why;
  return false;
}

SafeFile::Made SafeFile::createNew(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
  error.clear();
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    // A link counts as taken too, even one that points nowhere; `error` stays empty.
    if (errno == EEXIST) return Made::taken;
    error = reason(errno);
    return Made::failed;
  }
  if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
    giveUp(fd, file);
    error = reason(errno);
    return Made::failed;
  }
  if (::close(fd) != 0) {
    error = reason(errno);
    ::unlink(file.c_str());
    return Made::failed;
  }
  return Made::written;
}

}  // namespace platform
