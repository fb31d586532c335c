#include "platform/app/GameFacts.h"

// The app layer's tests run it as the game does: told the game's scenes and
// level count before any test starts.
namespace {
const bool told = [] {
  platform::GameFacts::set({"MainMenu", "GamePlay 2", 14});
  return true;
}();
}  // namespace
