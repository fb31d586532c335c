/*
 * Passes log text to a replaceable sink, or to standard error while none is set. One mutex guards
 * both the sinks and the calls into them, and it is held during each call, so a sink must not log
 * or set sinks itself.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>

namespace platform {
namespace {
Log::Sink& sink() {
  static Log::Sink current;
  return current;
}
Log::Sink& errorSink() {
  static Log::Sink current;
  return current;
}
// Scenes are prepared on a worker thread, which may log too.
std::mutex& lineMutex() {
  static std::mutex mutex;
  return mutex;
}

void write(const std::string& text) {
  if (sink()) {
    sink()(text);
  } else {
    std::fprintf(stderr, "%s\n", text.c_str());
  }
}
}  // namespace

void Log::line(const std::string& text) {
  std::lock_guard lock(lineMutex());
  write(text);
}

void Log::error(const std::string& text) {
  std::lock_guard lock(lineMutex());
  write(text);
  if (errorSink()) errorSink()(text);
}

void Log::setErrorSink(Sink newSink) {
  std::lock_guard lock(lineMutex());
  errorSink() = std::move(newSink);
}

// Waits for a line being written, so the old sink is no longer in use on return.
void Log::setSink(Sink newSink) {
  std::lock_guard lock(lineMutex());
  sink() = std::move(newSink);
}

}  // namespace platform
