#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>

namespace platform {
namespace {
Log::Sink& sink() {
  static Log::Sink current;
  return current;
}
// Scenes are prepared on a worker thread, which may log too.
std::mutex& lineMutex() {
  static std::mutex mutex;
  return mutex;
}
}  // namespace

void Log::line(const std::string& text) {
  std::lock_guard lock(lineMutex());
  if (sink()) {
    sink()(text);
  } else {
    std::fprintf(stderr, "%s\n", text.c_str());
  }
}

void Log::setSink(Sink newSink) {
  std::lock_guard lock(lineMutex());
  sink() = std::move(newSink);
}

}  // namespace platform
