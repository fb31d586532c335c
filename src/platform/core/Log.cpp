#include "platform/core/Log.h"

#include <cstdio>

namespace platform {
namespace {
Log::Sink& sink() {
  static Log::Sink current;
  return current;
}
}  // namespace

void Log::line(const std::string& text) {
  if (sink()) {
    sink()(text);
  } else {
    std::fprintf(stderr, "%s\n", text.c_str());
  }
}

void Log::setSink(Sink newSink) { sink() = std::move(newSink); }

}  // namespace platform
