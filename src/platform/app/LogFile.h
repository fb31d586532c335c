#pragma once
#include <cstdio>
#include <filesystem>
#include <string>

namespace platform {

// The event log of a window run, kept for the last five runs: log.txt the
// newest, then log.1.txt up to log.4.txt.
class LogFile {
 public:
  static constexpr int kKept = 5;

  LogFile() = default;
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // Makes `dir` if missing, moves the older logs one along (the oldest goes)
  // and starts a fresh log.txt. False: `error` says why, and nothing is open.
  bool open(const std::filesystem::path& dir, std::string& error);
  std::FILE* stream() const { return file_; }
  static std::filesystem::path nameOf(const std::filesystem::path& dir, int age);  // 0: log.txt

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace platform
