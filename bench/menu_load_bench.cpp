// The loading screen's background load of "GamePlay 2", headless, with the
// menu scene live: wall time until the load reports 0.9 (goal under 150 ms),
// and the longest main-thread frame while it is in flight (goal: never more
// than one frame, 1/60 s). The frame that switches the scene in is reported
// apart: it builds the level on the main thread once the player taps.
// Frames run back to back, as fast as the main thread can go.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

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

struct Figures {
  double load = 0.0;        // until the load reports 0.9
  double worstFrame = 0.0;  // while it is in flight
  double activation = 0.0;  // the frame that switches the scene in
  long frames = 0;
  bool ok = false;
};

Figures loadOnce() {
  Figures f;
  SceneLoader* loader = menuWithLoadingScreen();
  if (!loader) return f;
  loader->LoadScene("GamePlay 2");
  // The loader waits a second of game time before it starts the load.
  while (!loader->asyncOperation) timedFrame();
  const auto start = Clock::now();
  while (loader->asyncOperation->progress() < 0.9f) {
    f.worstFrame = std::max(f.worstFrame, timedFrame());
    ++f.frames;
  }
  f.load = since(start);
  loader->asyncOperation->allowSceneActivation = true;
  f.activation = timedFrame();
  f.ok = Engine::get().activeScene().name() == "GamePlay 2";
  return f;
}

// Each run in a child process of its own, as a session starts: the first
// load of a session also synthesises the gameplay sounds, which the sound
// bank then keeps for the run. `before` loads go first.
Figures inFreshProcess(int before) {
  int channel[2];
  if (pipe(channel) != 0) return {};
  const pid_t pid = fork();
  if (pid < 0) return {};
  if (pid == 0) {
    close(channel[0]);
    Figures f;
    for (int i = 0; i <= before; ++i) f = loadOnce();
    const bool sent = write(channel[1], &f, sizeof f) == static_cast<ssize_t>(sizeof f);
    _exit(sent ? 0 : 1);
  }
  close(channel[1]);
  Figures f;
  if (read(channel[0], &f, sizeof f) != static_cast<ssize_t>(sizeof f)) f.ok = false;
  close(channel[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return f;
}

void GamePlayBackgroundLoad(benchmark::State& state) {
  Application::setHeadless(true);
  Application::setDataDirectory(SD_SOURCE_DIR "/data");
  Figures worst;
  long frames = 0;
  for (auto _ : state) {
    const Figures f = inFreshProcess(static_cast<int>(state.range(0)));
    if (!f.ok) {
      state.SkipWithError("the load did not run or the scene was not switched in");
      break;
    }
    state.SetIterationTime(f.load);
    worst.load = std::max(worst.load, f.load);
    worst.worstFrame = std::max(worst.worstFrame, f.worstFrame);
    worst.activation = std::max(worst.activation, f.activation);
    frames += f.frames;
  }
  state.counters["max_load_ms"] = worst.load * 1e3;
  state.counters["max_frame_ms"] = worst.worstFrame * 1e3;
  state.counters["frame_budget_ms"] = kFrame * 1e3;
  state.counters["frames_per_load"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.counters["max_activation_frame_ms"] = worst.activation * 1e3;
}
// 0: the first load of a session; 1: a later one.
BENCHMARK(GamePlayBackgroundLoad)
    ->ArgName("loadsBefore")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
