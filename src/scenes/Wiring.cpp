/*
 * Logs and counts set-up problems without stopping the scene: the require() checks all end in
 * missing(), which raises one counter shared by the whole program.
 */
#include "scenes/Wiring.h"

#include "platform/core/Log.h"

namespace {
int reported = 0;
}  // namespace

void Wiring::missing(const std::string& owner, const std::string& field, const std::string& reason) {
  ++reported;
  platform::Log::line("Scene set-up error: " + owner + "." + field + " " + reason);
}

void Wiring::require(const platform::SceneReferences& references) {
  for (const auto& entry : references.entries()) {
    if (!entry.set) missing(references.owner(), entry.field, "is not set");
  }
}

int Wiring::errors() { return reported; }
void Wiring::reset() { reported = 0; }
