#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {
// A busy HUD: 20 panels of 15 buttons, each with a label.
void buildHud() {
  for (int p = 0; p < 20; ++p) {
    auto& panel = SceneObject::create("panel" + std::to_string(p)).add<Image>();
    panel.stretch();
    for (int b = 0; b < 15; ++b) {
      auto& button = SceneObject::create("button", &panel.object()).add<Button>();
      button.setAnchor({0.0f, 0.0f});
      button.offset = {40.0f + 80.0f * b, 40.0f + 30.0f * p};
      button.size = {70.0f, 25.0f};
      auto& label = SceneObject::create("label", &button.object()).add<Text>();
      label.stretch();
      label.text = "Button";
    }
  }
}
}  // namespace

// What the painter asks once a frame. Goal: well under a millisecond.
static void BM_DrawList(benchmark::State& state) {
  Engine::reset();
  buildHud();
  Canvas& canvas = Engine::get().service<Canvas>();
  for (auto _ : state) benchmark::DoNotOptimize(canvas.drawList());
  Engine::reset();
}
BENCHMARK(BM_DrawList)->Unit(benchmark::kMicrosecond);

// One press lands: a hit test through the whole HUD.
static void BM_Hit(benchmark::State& state) {
  Engine::reset();
  buildHud();
  Canvas& canvas = Engine::get().service<Canvas>();
  for (auto _ : state) benchmark::DoNotOptimize(canvas.hit({640.0f, 360.0f}));
  Engine::reset();
}
BENCHMARK(BM_Hit)->Unit(benchmark::kMicrosecond);

// A HUD line laid out each frame, once its size is baked.
static void BM_TextLayout(benchmark::State& state) {
  auto text = std::make_unique<Text>();
  text->text = "Drop the passengers at the bus stop before the timer runs out";
  Font::layout(*text, {0.0f, 0.0f, 400.0f, 100.0f}, 1.0f);
  for (auto _ : state) benchmark::DoNotOptimize(Font::layout(*text, {0.0f, 0.0f, 400.0f, 100.0f}, 1.0f));
}
BENCHMARK(BM_TextLayout)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
