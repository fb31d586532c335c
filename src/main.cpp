#include <cstdio>
#include <string>

#include "gameplay/Autopilot.h"
#include "gameplay/GameInvariants.h"
#include "gameplay/PlayerPrefsHandler.h"
#include "platform/app/App.h"
#include "platform/app/DataDirectory.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MainMenuScene.h"

int main(int argc, char** argv) {
  platform::Options options;
  if (auto exit = platform::Options::parse(argc, argv, options)) return *exit;
  std::string error;
  const auto data = platform::DataDirectory::find(error);
  if (!data) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  platform::Application::setDataDirectory(*data);

  platform::Engine& engine = platform::Engine::get();
  engine.registerScene("MainMenu", mainMenuScene());
  engine.registerScene("GamePlay 2", gamePlayScene());

  platform::App::Hooks hooks;
  hooks.autopilot = [](bool on) { Autopilot::setEnabled(on); };
  hooks.monkey = {GameInvariants::broken, GameInvariants::panels()};
  // A direct start stores the selections; the level still reads them from the store.
  hooks.beforeFirstScene = [&options] {
    if (options.mode) PlayerPrefsHandler::SelectedMode(*options.mode);
    if (options.level) PlayerPrefsHandler::SelectedLevel(*options.level);
    if (options.vehicle) PlayerPrefsHandler::VehicleSelected(*options.vehicle);
  };
  return platform::App::run(options, hooks);
}
