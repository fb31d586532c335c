#pragma once
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// Writes what a run reports — debug lines, scene switches, failed
// expectations — one JSON object per line, e.g.
// {"frame":12,"t":0.2,"log":"Parking :1"}. Keeps the debug lines for
// scripts that expect a line to have been logged.
class EventLog {
 public:
  // Lines go to `out`, or nowhere when null; when that is not standard
  // output, errors are also told on standard error as plain lines.
  explicit EventLog(std::FILE* out = stdout);
  ~EventLog();

  void scene(const std::string& name);
  void failure(const std::string& message);
  void print(const std::string& key, const std::string& jsonValue);
  bool logged(const std::string& line) const;
  long count(const std::string& line) const;

 private:
  void write(const std::string& key, const std::string& value, bool raw = false);
  std::FILE* out_;
  mutable std::mutex linesMutex_;  // a loading thread may log while a script reads
  std::vector<std::string> lines_;
};

}  // namespace platform
