// The loading screen's background load of "GamePlay 2", headless, with the
// menu scene live: wall time until the load reports 0.9 (goal under 150 ms),
// and the longest main-thread frame while it is in flight (goal: never more
// than one frame, 1/60 s). The frame that switches the scene in is reported
// apart: it builds the level on the main thread once the player taps.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "menus/SceneLoader.h"
#include "platform/ads/AdServiceFactory.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MainMenuScene.h"

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {
constexpr float kFrame = 1.0f / 60.0f;

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// One frame as the app runs it; returns its wall time in seconds.
double timedFrame() {
  const auto start = Clock::now();
  Engine::get().frame(kFrame);
  Input::endFrame();
  return since(start);
}

// The menu as the app starts it, past the splash, with the loading screen up.
SceneLoader* menuWithLoadingScreen() {
  Engine::reset();
  PreferenceStore::close();
  PreferenceStore::openInMemory();
  AdService::install(makeAdService("none"));
  Engine& engine = Engine::get();
  engine.service<Canvas>();
  engine.service<AudioSystem>();
  engine.registerScene("MainMenu", mainMenuScene());
  engine.registerScene("GamePlay 2", gamePlayScene());
  engine.loadScene("MainMenu");
  engine.applySceneSwitch();
  for (int i = 0; i < 120; ++i) timedFrame();
  // Hidden objects are not found by name; look through the scene.
  for (const auto& object : engine.activeScene().objects()) {
    if (object->name() == "loadingScreen") {
      object->setActive(true);
      return object->get<SceneLoader>();
    }
  }
  return nullptr;
}

void GamePlayBackgroundLoad(benchmark::State& state) {
  Application::setHeadless(true);
  Application::setDataDirectory(SD_SOURCE_DIR "/data");
  double worstFrame = 0.0;
  double worstActivation = 0.0;
  long loadFrames = 0;
  for (auto _ : state) {
    SceneLoader* screen = menuWithLoadingScreen();
    if (!screen) {
      state.SkipWithError("the menu has no loadingScreen with a SceneLoader");
      break;
    }
    SceneLoader& loader = *screen;
    loader.LoadScene("GamePlay 2");
    // The loader waits a second of game time before it starts the load.
    while (!loader.asyncOperation) timedFrame();
    const auto start = Clock::now();
    while (loader.asyncOperation->progress() < 0.9f) {
      worstFrame = std::max(worstFrame, timedFrame());
      ++loadFrames;
    }
    state.SetIterationTime(since(start));
    loader.asyncOperation->allowSceneActivation = true;
    worstActivation = std::max(worstActivation, timedFrame());
    if (Engine::get().activeScene().name() != "GamePlay 2") state.SkipWithError("the scene was not switched in");
  }
  state.counters["max_frame_ms"] = worstFrame * 1e3;
  state.counters["frame_budget_ms"] = kFrame * 1e3;
  state.counters["frames_per_load"] = static_cast<double>(loadFrames) / static_cast<double>(state.iterations());
  state.counters["activation_frame_ms"] = worstActivation * 1e3;
  Engine::reset();
  PreferenceStore::close();
}
BENCHMARK(GamePlayBackgroundLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
