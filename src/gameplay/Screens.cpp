/*
 * Holds one fixed table of screens for both scenes and hands it out whole or filtered by scene.
 * The table is built once, on the first call, and stays unchanged after that, so its readers work
 * from the same rows. Five names, such as "optionsPanel", stand in both scenes, so a row is
 * identified by its scene and name together, not by name alone.
 */
#include "gameplay/Screens.h"

namespace {
using In = Screens::In;
using Return = Screens::ReplayReturn;
// Unset is not the same as 0.0: a row with 0.0 is still watched and may show for no time without a
// button to tap, while a row with this value has no limit to compare with.
constexpr std::optional<double> kUnwatched = std::nullopt;
}  // namespace

// Rows are filled by position, so their values must follow the order of Screen's fields. The two
// button names are both plain strings: swapping them still compiles, but focus would then start on
// the back button.
const std::vector<Screens::Screen>& Screens::all() {
  // In each scene's order: focus panels are wired in it.
  static const std::vector<Screen> screens = {
      // "MainMenu": the splash gives way to the menu after 1.5 s; the loading
      // screen starts its load after 1 s, and a headless load is ready in its
      // first frame, when the tap-to-continue button shows.
      {"splash", In::MainMenu, true, nullptr, nullptr, 1.5, Return::Closed},
      {"mainMenuPanel", In::MainMenu, true, "StartBtnMMP", "ExitBtnMMP", 0.0, Return::AsItWas},
      {"exitPanel", In::MainMenu, true, "NotNowBtnExitPanel", "NotNowBtnExitPanel", 0.0, Return::AsItWas},
      {"settingPanel", In::MainMenu, true, "OkBtnSettingPanel", "OkBtnSettingPanel", 0.0, Return::AsItWas},
      {"optionsPanel", In::MainMenu, true, "EffectsVolume", "OptionsBackBtn", 0.0, Return::Closed},
      {"controlsPanel", In::MainMenu, true, "Key:throttle", "ControlsBackBtn", 0.0, Return::Closed},
      {"accessPanel", In::MainMenu, true, "AssistMoreTime", "AccessBackBtn", 0.0, Return::Closed},
      {"wheelPanel", In::MainMenu, true, "WheelSteerAxis", "WheelBackBtn", 0.0, Return::Closed},
      {"controlsHelpPanel", In::MainMenu, true, "ControlsHelpBackBtn", "ControlsHelpBackBtn", 0.0, Return::Closed},
      {"vehicleSelectionPanel", In::MainMenu, true, "SelectedVehicle", "BackBtnVSP", 0.0, Return::AsItWas},
      // The showroom's 3D stage, shown and hidden with its panel.
      {"vehicleSelection3DPanel", In::MainMenu, false, nullptr, nullptr, kUnwatched, Return::AsItWas},
      {"unlockVehicleDialog", In::MainMenu, true, "OKUnlockDialogBtn", "OKUnlockDialogBtn", kUnwatched, Return::Closed},
      {"modeSelectionPanel", In::MainMenu, true, "PlayBtn", "BackBtnMSP", 0.0, Return::AsItWas},
      {"levelSelectionPanel", In::MainMenu, true, "PlayBtnCLick", "BackBtnLSP", 0.0, Return::AsItWas},
      // Reopened at its level by the replay's return itself.
      {"replaysList", In::MainMenu, true, "WatchReplay:0", "CloseReplays", kUnwatched, Return::Closed},
      {"loadingScreen", In::MainMenu, true, "TabToContinue", nullptr, 1.0, Return::Closed},

      {"objectivePanel", In::GamePlay, true, "OKBtnOPPressed", nullptr, 0.0, Return::Closed},
      {"passangerList", In::GamePlay, true, "OkBtnonPassangerList", nullptr, kUnwatched, Return::Closed},
      {"levelPausePanel", In::GamePlay, true, "ResumeBtnPressed", "ResumeBtnPressed", 0.0, Return::Closed},
      {"optionsPanel", In::GamePlay, true, "EffectsVolume", "OptionsBackBtn", 0.0, Return::Closed},
      {"controlsPanel", In::GamePlay, true, "Key:throttle", "ControlsBackBtn", 0.0, Return::Closed},
      {"accessPanel", In::GamePlay, true, "AssistMoreTime", "AccessBackBtn", 0.0, Return::Closed},
      {"wheelPanel", In::GamePlay, true, "WheelSteerAxis", "WheelBackBtn", 0.0, Return::Closed},
      {"controlsHelpPanel", In::GamePlay, true, "ControlsHelpBackBtn", "ControlsHelpBackBtn", 0.0, Return::Closed},
      {"levelCompletePanel", In::GamePlay, true, "NextBtnPressed", nullptr, 0.0, Return::Closed},
      {"levelFailPanel", In::GamePlay, true, "RestartBtnPressed", nullptr, 0.0, Return::Closed},
      {"timeUpPanel", In::GamePlay, true, "RestartBtnPressed", nullptr, 0.0, Return::Closed},
      {"rateUsPanel", In::GamePlay, true, "Later", "Later", 0.0, Return::Closed},
      {"fuelPanel", In::GamePlay, true, "TenLiterFuelAdded", nullptr, 0.0, Return::Closed},
      {"fuelUpgradePanel", In::GamePlay, true, "OkBtnFuelUpgardeP", "OkBtnFuelUpgardeP", 0.0, Return::Closed},
      {"notEnoughCashPanel", In::GamePlay, true, "OkBtnNotEnoughCashP", "OkBtnNotEnoughCashP", 0.0, Return::Closed},
  };
  // A reference to the static table, so nothing is copied and pointers to its rows stay good while
  // the program runs.
  return screens;
}

// Copies the matching rows in table order, which keeps the order focus wiring relies on: of the 31
// rows, MainMenu gets 16 and GamePlay 15.
std::vector<Screens::Screen> Screens::in(In scene) {
  std::vector<Screen> found;
  for (const Screen& s : all()) {
    if (s.scene == scene) found.push_back(s);
  }
  // The caller owns this list, so a reference to one of its rows must not outlive it; the name
  // pointers inside lead to string literals and do.
  return found;
}
