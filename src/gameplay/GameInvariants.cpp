/*
 * Supplies the rules for random play: broken() reports coins and time scale out of bounds at this
 * moment, and panels() gives the longest time certain screens may stay without a button.
 */
#include "gameplay/GameInvariants.h"

#include <fmt/format.h>

#include "gameplay/ControlHints.h"
#include "gameplay/PlayerPrefsHandler.h"
#include "gameplay/Screens.h"
#include "platform/ads/AdOverlay.h"
#include "platform/core/Time.h"

std::vector<std::string> GameInvariants::broken() {
  std::vector<std::string> found;
  if (const int coins = PlayerPrefsHandler::CoinsEarned(); coins < 0)
    found.push_back(fmt::format("coins are {}", coins));
  const float scale = platform::Time::scale();
  // Exact comparison works because the gameplay code assigns these scales as constants and does
  // not compute them.
  if (scale != 0.0f && scale != 0.0001f && scale != 1.0f) found.push_back(fmt::format("the time scale is {}", scale));
  return found;
}

const std::map<std::string, double>& GameInvariants::panels() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const std::map<std::string, double> all = [] {
    std::map<std::string, double> panels;
    for (const Screens::Screen& screen : Screens::all()) {
      // Screens without a limit are left out of the map.
      if (screen.mayShowSeconds) panels[screen.name] = *screen.mayShowSeconds;
    }
    // Either scene: an interstitial can be closed after its delay.
    panels["AdOverlay"] = static_cast<double>(platform::AdOverlay::kCloseDelay);
    // "GamePlay 2": each line of the controls told goes by itself.
    for (const ControlHints::Hint& hint : ControlHints::hints()) {
      panels[std::string("Hint:") + hint.id] = ControlHints::kShownFor;
    }
    return panels;
  }();
  return all;
}
