// The autopilot playing city level 1 headless, from the walk to the
// level-complete dialog, set up as the app sets up a headless run. Reports how
// much faster than real time it plays and the process's peak memory.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "CityLevel1.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;
// The level clock is far shorter; this only stops a stuck run.
constexpr long kFrameBound = 60L * 900;

// The dialog is hidden until the end, so it is found among all objects once.
platform::SceneObject* levelCompletePanel() {
  for (const auto& o : platform::Engine::get().activeScene().objects()) {
    if (o->name() == "levelCompletePanel") return o.get();
  }
  return nullptr;
}

// Peak resident set of this process so far, in MB (0 where /proc is missing).
double peakResidentMb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmHWM:") {
      double kb = 0;
      status >> kb;
      return kb / 1024.0;
    }
    status.ignore(1 << 12, '\n');
  }
  return 0;
}

void BM_AutopilotCityLevel1(benchmark::State& state) {
  platform::Log::setSink([](const std::string&) {});
  platform::Application::setHeadless(true);
  platform::Application::setDataDirectory(std::string(SD_SOURCE_DIR) + "/data");
  double simulated = 0;
  double wall = 0;
  bool completed = true;
  for (auto _ : state) {
    state.PauseTiming();
    startCityLevel1(false);
    state.ResumeTiming();
    platform::SceneObject* panel = levelCompletePanel();
    if (!panel) {
      state.SkipWithError("city level 1 has no levelCompletePanel");
      return;
    }
    const auto begin = std::chrono::steady_clock::now();
    long frame = 0;
    for (; frame < kFrameBound && !panel->activeInHierarchy(); ++frame) {
      platform::Engine::get().frame(kFrame);
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    simulated += frame * static_cast<double>(kFrame);
    completed = completed && frame < kFrameBound;
    state.PauseTiming();
    endCityLevel1();
    state.ResumeTiming();
  }
  if (!completed) state.SkipWithError("the autopilot did not complete city level 1");
  const double runs = static_cast<double>(state.iterations());
  state.counters["simulated_s"] = simulated / runs;
  state.counters["wall_s"] = wall / runs;
  state.counters["speedup"] = wall > 0 ? simulated / wall : 0;
  state.counters["peak_rss_mb"] = peakResidentMb();
}
BENCHMARK(BM_AutopilotCityLevel1)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace

BENCHMARK_MAIN();
