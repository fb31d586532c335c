// After an edit of a 1.5 km level (off-road 11), how long until the editor
// can show it rebuilt and checked: the draft derived, checked and its scenery
// made (on a worker of the pool), then the level built and its meshes taken
// into the view (the main thread). Should stay under 100 ms on two cores:
//   taskset -c 0,1 build/bench/editor_rebuild_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "editor/LevelDraft.h"
#include "levels/LevelLibrary.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/WorkerPool.h"
#include "scenes/EditorView.h"
#include "scenes/LevelBuilder.h"

namespace {
constexpr glm::vec3 kLargestBus{2.6f, 3.4f, 12.5f};

std::string levelText() {
  std::ifstream in(std::string(SD_SOURCE_DIR) + "/data/" + LevelLibrary::relativePath(1, 11));
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void EditorRebuildAfterAnEdit(benchmark::State& state) {
  platform::Application::setHeadless(false);  // the scenery is made, as in a window
  platform::Engine::reset();
  LevelDraft draft(levelText(), 1);
  int step = 0;
  for (auto _ : state) {
    // One drag of the bay along the route, then the rebuild it sets off.
    draft.move("bays", 0, {std::to_string(1460 + (step++ % 20))});
    const auto start = std::chrono::steady_clock::now();
    auto job = platform::WorkerPool::instance().submit(
        [text = draft.text()] { return EditorView::build(text, 1, kLargestBus); });
    const std::shared_ptr<const EditorView::Built> built = platform::WorkerPool::instance().wait(job);
    platform::SceneObject& aside = platform::SceneObject::create("EditorBuild");
    aside.setActive(false);
    platform::SceneObject& container = platform::SceneObject::create("Level", &aside);
    platform::SceneObject& bus = platform::SceneObject::create("BusFrame", &aside);
    LevelBuilder::build(built->level, built->scenery, container, {1, 0, &bus.transform(), nullptr, nullptr});
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    state.counters["problems"] = static_cast<double>(built->problems.size());
    state.counters["scenery_meshes"] =
        static_cast<double>(built->scenery.painted.size() + built->scenery.facades.size());
    aside.destroy();
    platform::Engine::get().frame(1.0f / 60.0f);
  }
}
BENCHMARK(EditorRebuildAfterAnEdit)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
}  // namespace

BENCHMARK_MAIN();
