// The difficulty of every shipped level: the autopilot drives each on bus 0
// headless, and one row a level gives the route, the clock, the time the
// autopilot took and its share of the clock, the fuel it used and the coins
// it earned, and the ride score it drove to. Run by `make bench`; compare after retuning buses or levels.
#include <fmt/format.h>

#include "gameplay/Autopilot.h"
#include "gameplay/LevelControlling.h"
#include "gameplay/PlayerPrefsHandler.h"
#include "gameplay/UiObjectController.h"
#include "levels/LevelLibrary.h"
#include "levels/LevelRules.h"
#include "platform/ads/AdService.h"
#include "platform/ads/AdServiceFactory.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MainMenuScene.h"
#include "vehicle/RideMonitor.h"

namespace {
// Ten minutes of game time at 60 frames a second. A run still showing no end panel after these
// 36,000 frames stops there and keeps the outcome "none".
constexpr int kMostFrames = 60 * 600;

struct Row {
  const char* outcome = "none";
  float seconds = 0.0f;
  float fuel = 0.0f;
  int coins = 0;
  std::string ride = "-";  // the ride score, where passengers ride
};

// Plays one level from a reset engine and a fresh in-memory store until an end panel shows. The
// figures are copied into the row before the engine is reset and the store closed again, so the
// row outlives both.
Row play(int mode, int level) {
  platform::Engine::reset();
  // The same seed before each level, so its draws do not depend on which levels were played
  // earlier.
  platform::Random::seed(1);
  platform::PreferenceStore::openInMemory();
  platform::AdService::install(platform::makeAdService("none"));
  platform::Engine& engine = platform::Engine::get();
  engine.registerScene("MainMenu", mainMenuScene());
  engine.registerScene("GamePlay 2", gamePlayScene());
  engine.service<platform::Canvas>();
  engine.service<platform::AudioSystem>();
  PlayerPrefsHandler::SelectedMode(mode);
  PlayerPrefsHandler::SelectedLevel(level);
  PlayerPrefsHandler::VehicleSelected(0);
  engine.loadScene("GamePlay 2");
  engine.applySceneSwitch();
  Autopilot::setEnabled(true);
  Row row;
  for (int frame = 0; frame < kMostFrames; ++frame) {
    engine.frame(1.0f / 60.0f);
    const UiObjectController* ui = UiObjectController::instance();
    // A frame without a controller still counts towards the bound.
    if (!ui) continue;
    const auto shown = [](const platform::SceneObject* o) { return o && o->activeInHierarchy(); };
    // Later tests overwrite earlier ones: if the complete and fail panels show in the same frame,
    // the row says "failed".
    if (shown(ui->levelCompletePanel)) row.outcome = "completed";
    if (shown(ui->levelFailPanel)) row.outcome = "failed";
    if (shown(ui->timeUpPanel)) row.outcome = "time up";
    if (shown(ui->fuelPanel)) row.outcome = "low fuel";
    // Made a std::string so that the text is compared; == on the bare pointers would compare
    // addresses.
    if (std::string(row.outcome) != "none") break;
  }
  LevelControlling* controller = LevelControlling::instance();
  row.seconds = controller ? controller->total_time_play : 0.0f;
  const platform::VehicleController* bus = controller ? controller->selectedVehicle() : nullptr;
  // Counted down from 100: a tank left at 62.5 gives 37.5.
  row.fuel = bus ? 100.0f - bus->fuelTank : 0.0f;
  row.coins = PlayerPrefsHandler::CoinsEarned();
  const RideMonitor* ride = RideMonitor::current();
  // Empty both without a monitor and without a score, and the row then keeps its "-". A score of 0
  // still prints, as the test is on the optional and not on the number.
  if (const std::optional<int> score = ride ? ride->score().levelScore() : std::nullopt) {
    row.ride = std::to_string(*score);
  }
  Autopilot::setEnabled(false);
  platform::Engine::reset();
  platform::PreferenceStore::close();
  return row;
}
}  // namespace

int main() {
  platform::Application::setDataDirectory(SD_SOURCE_DIR "/data");
  // The autopilot and share columns are one wider here than below, where the "s" and "%" take that
  // place.
  fmt::print("{:<9} {:>5} {:>9} {:>7} {:>10} {:>6} {:>5} {:>7} {:>6}  {}\n", "mode", "level", "route m", "clock s",
             "autopilot", "share", "ride", "fuel l", "coins", "outcome");
  for (int mode = 0; mode < LevelRules::kModes; ++mode) {
    for (int level = 0; level < LevelRules::kLevelsPerMode; ++level) {
      const Level file =
          LevelLibrary::load(platform::Application::dataDirectory() + "/" + LevelLibrary::relativePath(mode, level),
                             mode);
      // Depends on the level number alone, so both modes get the same clock for it.
      const float clock = LevelRules::clockAllowance(level);
      const Row row = play(mode, level);
      // The share is time played over the clock: 90 s of 120 s prints 75%.
      fmt::print("{:<9} {:>5} {:>9.0f} {:>7.0f} {:>9.1f}s {:>5.0f}% {:>5} {:>7.1f} {:>6}  {}\n",
                 mode == 1 ? "off-road" : "city", level, file.route.length(), clock, row.seconds,
                 100.0f * row.seconds / clock, row.ride, row.fuel, row.coins, row.outcome);
    }
  }
  // Levels that were not completed show only in the table; the exit status stays 0.
  return 0;
}
