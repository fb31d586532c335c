#pragma once
#include <fmt/format.h>

#include <functional>
#include <string>

namespace platform {

// The debug log: plain lines, no levels. The app decides where lines go
// (standard error in a window, JSON lines headless). Lines from several
// threads never interleave; the sink is called with one line at a time.
class Log {
 public:
  using Sink = std::function<void(const std::string&)>;

  static void line(const std::string& text);
  template <class... Args>
  static void line(fmt::format_string<Args...> format, Args&&... args) {
    line(fmt::format(format, std::forward<Args>(args)...));
  }

  // Replaces the sink; an empty sink restores the default (standard error).
  static void setSink(Sink sink);
};

}  // namespace platform
