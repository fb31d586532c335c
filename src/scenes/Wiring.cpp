#include "scenes/Wiring.h"

#include "platform/core/Log.h"

namespace {
int reported = 0;
}  // namespace

void Wiring::missing(const std::string& owner, const std::string& field, const std::string& reason) {
  ++reported;
  platform::Log::line("Scene set-up error: " + owner + "." + field + " " + reason);
}

int Wiring::errors() { return reported; }
void Wiring::reset() { reported = 0; }
