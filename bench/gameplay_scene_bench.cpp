// Loading "GamePlay 2" (every level file read, thirty containers built) and
// playing it headless under the autopilot.
#include <benchmark/benchmark.h>

#include <string>

#include "gameplay/Autopilot.h"
#include "gameplay/PlayerPrefsHandler.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "scenes/GamePlayScene.h"

namespace {
void startLevel(int mode, int level) {
  platform::Engine::reset();
  PlayerPrefsHandler::SelectedMode(mode);
  PlayerPrefsHandler::SelectedLevel(level);
  PlayerPrefsHandler::VehicleSelected(0);
  platform::Engine& engine = platform::Engine::get();
  engine.registerScene("GamePlay 2", gamePlayScene());
  engine.loadScene("GamePlay 2");
  engine.applySceneSwitch();
}

void setUp() {
  platform::Log::setSink([](const std::string&) {});
  platform::Application::setHeadless(true);
  platform::Application::setDataDirectory(std::string(SD_SOURCE_DIR) + "/data");
  platform::PreferenceStore::openInMemory();
}

void BM_LoadGamePlayScene(benchmark::State& state) {
  setUp();
  for (auto _ : state) startLevel(0, 1);
  platform::Engine::reset();
}
BENCHMARK(BM_LoadGamePlayScene)->Unit(benchmark::kMillisecond)->Iterations(5);

// The worker thread's part alone: level files read and checked, scenery merged.
void BM_PrepareGamePlayScene(benchmark::State& state) {
  setUp();
  const platform::SceneDefinition definition = gamePlayScene();
  for (auto _ : state) benchmark::DoNotOptimize(definition.prepare(nullptr));
}
BENCHMARK(BM_PrepareGamePlayScene)->Unit(benchmark::kMillisecond);

// One simulated second (60 frames) of city level 1 under the autopilot,
// from the walk through the first stops.
void BM_AutopilotSecond(benchmark::State& state) {
  setUp();
  startLevel(0, 1);
  Autopilot::setEnabled(true);
  for (auto _ : state) {
    for (int i = 0; i < 60; ++i) platform::Engine::get().frame(1.0f / 60.0f);
  }
  Autopilot::setEnabled(false);
  platform::Engine::reset();
}
BENCHMARK(BM_AutopilotSecond)->Unit(benchmark::kMillisecond)->Iterations(60);
}  // namespace

BENCHMARK_MAIN();
