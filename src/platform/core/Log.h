#pragma once
#include <fmt/format.h>

#include <functional>
#include <string>

namespace platform {

// The debug log: plain lines, no levels. The app decides where lines go
// (JSON lines on standard output or in the log file). An error is a line
// the player must see even when the log goes to a file: it goes to the
// sink as any line, and to the error sink too. Lines from several threads
// never interleave; the sinks are called with one line at a time.
class Log {
 public:
  using Sink = std::function<void(const std::string&)>;

  static void line(const std::string& text);
  template <class... Args>
  static void line(fmt::format_string<Args...> format, Args&&... args) {
    line(fmt::format(format, std::forward<Args>(args)...));
  }

  static void error(const std::string& text);
  template <class... Args>
  static void error(fmt::format_string<Args...> format, Args&&... args) {
    error(fmt::format(format, std::forward<Args>(args)...));
  }

  // Replaces the sink; an empty sink restores the default (standard error).
  static void setSink(Sink sink);
  // Where errors go besides the sink; empty (the default): nowhere else.
  static void setErrorSink(Sink sink);
};

}  // namespace platform
