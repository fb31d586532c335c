// The frame that switches city level 1 in from the loading screen, in a
// 1280x720 window, on the first load of a session: the menu runs, the
// loading screen's background load is ready, the player taps, and this one
// frame builds the level and draws it (GL work finished before the clock
// stops). Each run is a fresh process, as a session is.
//   xvfb-run -a -s "-screen 0 1280x720x24" ./build/bench/switch_in_bench
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "gameplay/PlayerPrefsHandler.h"
#include "menus/SceneLoader.h"
#include "platform/ads/AdServiceFactory.h"
#include "platform/app/Window.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MainMenuScene.h"

using namespace platform;

namespace {

double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Frame {
  double wall = -1.0;
  double mainCpu = -1.0;  // the main thread's own work: steady under load, unlike the wall time
};

Frame drawnFrame(Window& window) {
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = threadCpuMs();
  window.pollEvents();
  Engine::get().frame(1.0f / 60.0f);
  Input::endFrame();
  glFinish();
  Frame f;
  f.wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  f.mainCpu = threadCpuMs() - cpuStart;
  window.present();
  return f;
}

struct Times {
  Frame menu;      // the menu frame just before, for comparison
  Frame switchIn;  // a negative wall time if the level never came in
};

Times switchInOnce() {
  Log::setSink([](const std::string&) {});
  Application::setHeadless(false);
  Application::setDataDirectory(SD_SOURCE_DIR "/data");
  Window window;
  if (!window.open({1280, 720, false, false})) return {};
  PreferenceStore::openInMemory();
  AdService::install(makeAdService("none"));
  PlayerPrefsHandler::SelectedMode(0);
  PlayerPrefsHandler::SelectedLevel(1);
  PlayerPrefsHandler::VehicleSelected(0);
  Engine& engine = Engine::get();
  engine.service<Renderer>();
  engine.service<Canvas>();
  engine.service<AudioSystem>();
  engine.registerScene("MainMenu", mainMenuScene());
  engine.registerScene("GamePlay 2", gamePlayScene());
  engine.loadScene("MainMenu");
  engine.applySceneSwitch();
  for (int i = 0; i < 120; ++i) drawnFrame(window);
  SceneLoader* loader = nullptr;
  for (const auto& object : engine.activeScene().objects()) {
    if (object->name() == "loadingScreen") {
      object->setActive(true);
      loader = object->get<SceneLoader>();
    }
  }
  if (!loader) return {};
  loader->LoadScene("GamePlay 2");
  for (int i = 0; i < 6000 && !(loader->asyncOperation && loader->asyncOperation->progress() >= 0.9f); ++i) {
    drawnFrame(window);
  }
  Times t;
  t.menu = drawnFrame(window);
  loader->asyncOperation->allowSceneActivation = true;
  t.switchIn = drawnFrame(window);
  if (engine.activeScene().name() != "GamePlay 2") t.switchIn.wall = -1.0;
  Engine::reset();
  PreferenceStore::close();
  return t;
}

Times inFreshProcess() {
  int channel[2];
  if (pipe(channel) != 0) return {};
  const pid_t pid = fork();
  if (pid < 0) return {};
  if (pid == 0) {
    close(channel[0]);
    const Times t = switchInOnce();
    const bool sent = write(channel[1], &t, sizeof t) == static_cast<ssize_t>(sizeof t);
    _exit(sent ? 0 : 1);
  }
  close(channel[1]);
  Times t;
  if (read(channel[0], &t, sizeof t) != static_cast<ssize_t>(sizeof t)) t = {};
  close(channel[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return t;
}

void BM_SwitchInCityLevel1(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("needs a display with OpenGL 3.3 (run under xvfb-run)");
    return;
  }
  std::vector<double> times, cpu, menu;
  for (auto _ : state) {
    const Times t = inFreshProcess();
    if (t.switchIn.wall < 0.0) {
      state.SkipWithError("no window, or the level was not switched in");
      return;
    }
    state.SetIterationTime(t.switchIn.wall / 1e3);
    times.push_back(t.switchIn.wall);
    cpu.push_back(t.switchIn.mainCpu);
    menu.push_back(t.menu.wall);
  }
  const auto median = [](std::vector<double>& v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  state.counters["median_ms"] = median(times);
  state.counters["max_ms"] = times.back();
  state.counters["main_cpu_median_ms"] = median(cpu);
  state.counters["menu_frame_median_ms"] = median(menu);
}
BENCHMARK(BM_SwitchInCityLevel1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
