// Frame time of the game itself in a 1280x720 window: city level 1 under
// the autopilot (walk, boarding, driving the route), every frame's logic,
// physics and drawing, with the GL work finished before the clock stops.
//   [SD_QUALITY=low|medium|high] xvfb-run -a -s "-screen 0 1280x720x24" ./build/bench/game_frame_bench
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchQuality.h"
#include "CityLevel1.h"
#include "platform/app/Window.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"

namespace {
constexpr int kFrames = 1500;  // 25 s of play: on foot, boarding and well into the drive

double percentile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

void BM_CityLevel1Frame(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("needs a display with OpenGL 3.3 (run under xvfb-run)");
    return;
  }
  platform::Log::setSink([](const std::string&) {});
  platform::Application::setHeadless(false);
  platform::Application::setDataDirectory(std::string(SD_SOURCE_DIR) + "/data");
  platform::Window window;
  chooseBenchQuality();
  if (!window.open({1280, 720, false, false})) {
    state.SkipWithError("no OpenGL 3.3 window");
    return;
  }
  std::vector<double> times;
  long triangles = 0;
  for (auto _ : state) {
    state.PauseTiming();
    startCityLevel1(true);
    state.ResumeTiming();
    for (int f = 0; f < kFrames; ++f) {
      const auto start = std::chrono::steady_clock::now();
      window.pollEvents();
      platform::Engine::get().frame(1.0f / 60.0f);
      platform::Input::endFrame();
      glFinish();
      times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      triangles = std::max(triangles, platform::Engine::get().service<platform::Renderer>().stats().triangles);
    }
    state.PauseTiming();
    endCityLevel1();
    state.ResumeTiming();
  }
  state.counters["median_ms"] = percentile(times, 0.5);
  state.counters["p95_ms"] = percentile(times, 0.95);
  state.counters["max_triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_CityLevel1Frame)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace

BENCHMARK_MAIN();
