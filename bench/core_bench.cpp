// Engine overhead: one frame of 2,000 behaviours with update hooks (goal
// under 0.2 ms), and a frame with 10,000 routines waiting.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

using namespace platform;

namespace {

class Spinner : public Behaviour {
 public:
  float angle = 0.0f;
  void update() override { angle += 0.01f; }
};

class Waiter : public Behaviour {
 public:
  Routine sleep() {
    // If a run outlasts one wait the loop starts the next, so each routine stays pending and the
    // load holds at 10,000.
    for (;;) co_await wait(1000.0f);
  }
};

void FrameOf2000Behaviours(benchmark::State& state) {
  Engine::reset();
  for (int i = 0; i < 2000; ++i) SceneObject::create("spinner").add<Spinner>();
  // One untimed frame first, so work done only on the objects' first frame stays out of the
  // figure.
  Engine::get().frame(1.0f / 60);
  for (auto _ : state) Engine::get().frame(1.0f / 60);
  Engine::reset();
}
BENCHMARK(FrameOf2000Behaviours)->Unit(benchmark::kMicrosecond);

void FrameWith10000PendingRoutines(benchmark::State& state) {
  Engine::reset();
  auto& waiter = SceneObject::create("waiter").add<Waiter>();
  // One object owns all the routines, so the figure shows the cost of waiting routines and not of
  // many objects.
  for (int i = 0; i < 10000; ++i) waiter.startRoutine(waiter.sleep());
  for (auto _ : state) Engine::get().frame(1.0f / 60);
  Engine::reset();
}
BENCHMARK(FrameWith10000PendingRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
