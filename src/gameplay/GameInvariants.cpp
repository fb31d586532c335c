#include "gameplay/GameInvariants.h"

#include <fmt/format.h>

#include "gameplay/ControlHints.h"
#include "gameplay/PlayerPrefsHandler.h"
#include "platform/ads/AdOverlay.h"
#include "platform/core/Time.h"

std::vector<std::string> GameInvariants::broken() {
  std::vector<std::string> found;
  if (const int coins = PlayerPrefsHandler::CoinsEarned(); coins < 0)
    found.push_back(fmt::format("coins are {}", coins));
  const float scale = platform::Time::scale();
  if (scale != 0.0f && scale != 0.0001f && scale != 1.0f) found.push_back(fmt::format("the time scale is {}", scale));
  return found;
}

const std::map<std::string, double>& GameInvariants::panels() {
  static const std::map<std::string, double> all = [] {
    std::map<std::string, double> panels{
        // "MainMenu": the splash gives way to the menu after 1.5 s; the loading
        // screen starts its load after 1 s, and a headless load is ready in its
        // first frame, when the tap-to-continue button shows.
        {"splash", 1.5},
        {"mainMenuPanel", 0.0},
        {"settingPanel", 0.0},
        {"optionsPanel", 0.0},
        {"controlsPanel", 0.0},
        {"controlsHelpPanel", 0.0},
        {"vehicleSelectionPanel", 0.0},
        {"modeSelectionPanel", 0.0},
        {"levelSelectionPanel", 0.0},
        {"exitPanel", 0.0},
        {"loadingScreen", 1.0},
        // "GamePlay 2".
        {"objectivePanel", 0.0},
        {"levelPausePanel", 0.0},
        {"levelCompletePanel", 0.0},
        {"levelFailPanel", 0.0},
        {"timeUpPanel", 0.0},
        {"rateUsPanel", 0.0},
        {"fuelPanel", 0.0},
        {"fuelUpgradePanel", 0.0},
        {"notEnoughCashPanel", 0.0},
        // Either scene: an interstitial can be closed after its delay.
        {"AdOverlay", static_cast<double>(platform::AdOverlay::kCloseDelay)},
    };
    // "GamePlay 2": each line of the controls told goes by itself.
    for (const ControlHints::Hint& hint : ControlHints::hints()) {
      panels[std::string("Hint:") + hint.id] = ControlHints::kShownFor;
    }
    return panels;
  }();
  return all;
}
