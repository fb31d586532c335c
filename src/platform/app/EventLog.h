#pragma once
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// Writes what a run reports — debug lines, scene switches, failed
// expectations — one JSON object per line on standard output, e.g.
// {"frame":12,"t":0.2,"log":"Parking :1"}. Keeps the debug lines for
// scripts that expect a line to have been logged.
class EventLog {
 public:
  // json: JSON lines on stdout; otherwise plain lines on stderr.
  explicit EventLog(bool json);
  ~EventLog();

  void scene(const std::string& name);
  void failure(const std::string& message);
  void print(const std::string& key, const std::string& jsonValue);
  bool logged(const std::string& line) const;
  long count(const std::string& line) const;

 private:
  void write(const std::string& key, const std::string& value, bool raw = false);
  bool json_;
  mutable std::mutex linesMutex_;  // a loading thread may log while a script reads
  std::vector<std::string> lines_;
};

}  // namespace platform
