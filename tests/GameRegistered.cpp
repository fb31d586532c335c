#include "scenes/GameRegistration.h"

// The game's tests and benchmarks run with what the game tells the engine
// at start, as main does before anything else.
namespace {
const bool told = [] {
  GameRegistration::tellEngine();
  return true;
}();
}  // namespace
