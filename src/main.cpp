#include <malloc.h>

#include <cstdio>
#include <iostream>
#include <string>

#include <fmt/format.h>

#include "art/Textures.h"
#include "editor/LevelEditing.h"
#include "gameplay/Autopilot.h"
#include "gameplay/CustomLevel.h"
#include "gameplay/GameInvariants.h"
#include "gameplay/PlayerPrefsHandler.h"
#include "levels/LevelCheck.h"
#include "platform/app/App.h"
#include "platform/app/DataDirectory.h"
#include "platform/app/GameFacts.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "scenes/GamePlayScene.h"
#include "scenes/GameRegistration.h"
#include "scenes/MainMenuScene.h"
#include "scenes/ReplayGame.h"
#include "scenes/VehicleCatalog.h"

int main(int argc, char** argv) {
  // Large blocks (pictures being painted, level data, mesh arrays) are mapped
  // on their own, so they go back to the system when freed. By default glibc
  // raises this bound after each such free, and then the worker threads'
  // arenas keep the memory: some 50 MB of a window's peak, menu to level.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  GameRegistration::tellEngine();
  platform::Options options;
  if (auto exit = platform::Options::parse(argc, argv, options)) return *exit;
  std::string error;
  const auto data = platform::DataDirectory::find(error);
  if (!data) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  platform::Application::setDataDirectory(*data);
  // Every gate and bay must take the largest bus of the catalogue.
  glm::vec3 largest(0.0f);
  for (const VehicleEntry& bus : VehicleCatalog::get().vehicles()) largest = glm::max(largest, bus.geometry.bodySize);
  LevelEditing::setLargestBus(largest);
  // The buses are the catalogue's, however many it lists.
  const int buses = VehicleCatalog::get().count();
  if (options.vehicle && *options.vehicle >= buses) {
    return platform::Options::usageError("--vehicle", fmt::format("0 to {}", buses - 1));
  }
  if (options.checkLevels) {
    return LevelCheck::run(options.checkLevelFiles, platform::Application::dataDirectory(), largest, std::cout,
                           std::cerr);
  }

  if (!options.playLevel.empty()) {
    const std::optional<CustomLevel> level = CustomLevel::open(options.playLevel, error);
    if (!level) {
      std::fprintf(stderr, "--play-level: %s\n", error.c_str());
      return 1;
    }
    CustomLevel::play(*level);
  }

  platform::Engine& engine = platform::Engine::get();
  engine.registerScene(platform::GameFacts::get().menuScene, mainMenuScene());
  engine.registerScene(platform::GameFacts::get().levelScene, gamePlayScene());

  platform::App::Hooks hooks;
  hooks.autopilot = [](bool on) { Autopilot::setEnabled(on); };
  hooks.monkey = {GameInvariants::broken, GameInvariants::panels()};
  hooks.replay = replayGame();
  hooks.levelEditing = {LevelEditing::run, LevelEditing::problems};
  // A direct start stores the selections; the level still reads them from the store.
  hooks.beforeFirstScene = [&options] {
    Textures::prepare();  // painted on workers while the first scene is built
    if (options.mode) PlayerPrefsHandler::SelectedMode(*options.mode);
    if (options.level) PlayerPrefsHandler::SelectedLevel(*options.level);
    if (options.vehicle) PlayerPrefsHandler::VehicleSelected(*options.vehicle);
  };
  return platform::App::run(options, hooks);
}
