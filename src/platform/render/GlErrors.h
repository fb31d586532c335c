#pragma once

namespace platform {

// Reports GL errors as one log line per distinct error and place, so a fault
// that repeats every frame is told once rather than flooding the log.
class GlErrors {
 public:
  static void check(const char* where);
  static void reset();  // forget what was told (tests)
};

}  // namespace platform
