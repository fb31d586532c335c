/*
 * Keeps one process-wide set of facts, which `set` replaces and `get` reads.
 */
#include "platform/app/GameFacts.h"

#include <utility>

namespace platform {
namespace {
GameFacts& told() {
  static GameFacts facts;
  return facts;
}
}  // namespace

void GameFacts::set(GameFacts facts) { told() = std::move(facts); }

const GameFacts& GameFacts::get() { return told(); }

}  // namespace platform
