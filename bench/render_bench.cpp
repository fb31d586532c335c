// Frame time of a full scene: 2,000 objects (~100k triangles), a shadowing
// sun, particles and a HUD of dozens of images and texts, at 1280x720.
//   [SD_QUALITY=low|medium|high] xvfb-run -a -s "-screen 0 1280x720x24" ./build/bench/render_bench
// The camera moves every frame, as it does while driving, so nothing a
// still view could reuse flatters the figure. A headless frame of the same
// scene (no Renderer, so no GL) is measured beside it.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <fmt/format.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "BenchQuality.h"
#include "platform/app/Window.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/motion/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteFactory.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {
// A 64x64 opaque grey checkerboard with squares of 8 pixels. The integer divisions pick the
// square: (0,0) gives 0 and the dark 120, (8,0) gives 1 and the light 230, (8,8) gives 2 and dark
// again.
std::shared_ptr<Sprite> stripes() {
  auto sprite = std::make_shared<Sprite>();
  sprite->width = sprite->height = 64;
  sprite->rgba.resize(64 * 64 * 4);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      // Four bytes a pixel, row by row: x = 2, y = 1 starts at byte (64 + 2) * 4 = 264.
      unsigned char* p = &sprite->rgba[(y * 64 + x) * 4];
      const unsigned char v = ((x / 8 + y / 8) % 2) ? 230 : 120;
      p[0] = v;
      p[1] = v;
      p[2] = v;
      p[3] = 255;
    }
  }
  return sprite;
}

// Returns the main camera, which the windowed frames drive forward like a bus.
Transform& buildScene() {
  // The fixed seed gives both benchmarks the same colours and prop positions, so their figures
  // compare like with like.
  Random::seed(7);
  auto sky = std::make_shared<Material>();
  sky->isSky = true;
  RenderSettings::setSkybox(sky);
  RenderSettings::setFog(glm::vec3(0.75f, 0.85f, 0.95f), 0.004f);
  SceneObject& sun = SceneObject::create("Sun");
  sun.add<Light>();
  sun.transform().lookAt({0.5f, -1.0f, -0.4f});
  SceneObject& eye = SceneObject::create("Main Camera");
  eye.transform().setLocalPosition({0.0f, 6.0f, 20.0f});
  eye.transform().lookAt({0.0f, 0.0f, -30.0f});
  eye.add<Camera>();
  // A reference into the scene: it must not be used after Engine::reset().
  Transform& view = eye.transform();

  // The order matters: the props below pick their mesh by index, 0 box, 1 cylinder, 2 sphere, 3
  // capsule.
  const std::vector<std::shared_ptr<const Mesh>> meshes{Mesh::box({1.0f, 1.0f, 1.0f}), Mesh::cylinder(0.4f, 2.0f, 16),
                                                        Mesh::sphere(0.8f, 10), Mesh::capsule(0.3f, 1.8f, 12)};
  std::vector<std::shared_ptr<Material>> looks;
  const auto texture = stripes();
  // The 24 materials are shared by all the props, and every fourth one, 6 in all, carries the
  // texture.
  for (int i = 0; i < 24; ++i) {
    auto m = std::make_shared<Material>();
    m->color = glm::vec4(Random::range(0.2f, 1.0f), Random::range(0.2f, 1.0f), Random::range(0.2f, 1.0f), 1.0f);
    if (i % 4 == 0) m->texture = texture;
    looks.push_back(m);
  }
  auto ground = std::make_shared<Material>();
  ground->texture = texture;
  ground->textureScale = glm::vec2(40.0f);
  auto& floor = SceneObject::create("Ground").add<MeshRenderer>();
  floor.mesh = Mesh::plane({300.0f, 300.0f});
  floor.material = ground;
  for (int i = 0; i < 2000; ++i) {
    SceneObject& o = SceneObject::create("Prop");
    o.transform().setLocalPosition({Random::range(-80.0f, 80.0f), 0.9f, Random::range(-140.0f, 15.0f)});
    o.transform().setLocalRotation(fromHeading(Random::range(0.0f, 360.0f)));
    auto& r = o.add<MeshRenderer>();
    // Of every ten props five are boxes, two cylinders, one a capsule and two spheres, so 2,000
    // props make 1000, 400, 200 and 400.
    r.mesh = meshes[static_cast<std::size_t>(i % 10 < 5 ? 0 : i % 10 < 7 ? 1 : i % 10 < 8 ? 3 : 2)];
    r.material = looks[static_cast<std::size_t>(i) % looks.size()];
  }
  for (int i = 0; i < 3; ++i) {
    SceneObject& o = SceneObject::create("Smoke");
    o.transform().setLocalPosition({-6.0f + 6.0f * i, 1.0f, 0.0f});
    auto& smoke = o.add<ParticleSystem>();
    smoke.rate = 60.0f;
    smoke.play();
  }
  // HUD: a panel with dozens of images (sprites, fills, rounded buttons) and texts.
  const auto coin = SpriteFactory::coin(64);
  for (int i = 0; i < 40; ++i) {
    SceneObject& o = SceneObject::create(fmt::format("Icon{}", i));
    // A Button is held as an Image here, so one block of code sets up both kinds. Every third
    // icon, 14 of the 40, is a button.
    Image& image = i % 3 == 0 ? o.add<Button>() : o.add<Image>();
    image.setAnchor({0.0f, 0.0f});
    image.pivot = {0.0f, 0.0f};
    // Two rows of 20, 62 apart: icon 23 sits at x = 20 + 3 * 62 = 206, y = 20 + 62 = 82. The last
    // column ends at 1254, inside the 1280 width.
    image.offset = {20.0f + (i % 20) * 62.0f, 20.0f + (i / 20) * 62.0f};
    image.size = {56.0f, 56.0f};
    if (i % 4 == 0) image.sprite = coin;
    if (i % 5 == 1) {
      image.fillMethod = Image::Fill::Radial;
      image.setFillAmount(0.6f);
    }
    image.cornerRadius = i % 2 ? 12.0f : 0.0f;
    image.color = image.sprite ? glm::vec4(1.0f) : glm::vec4(0.2f, 0.5f, 0.9f, 0.85f);
    // The cast gives null for a plain Image, which has no shine to set.
    if (auto* button = dynamic_cast<Button*>(&image)) button->shine = true;
  }
  for (int i = 0; i < 30; ++i) {
    SceneObject& o = SceneObject::create(fmt::format("Label{}", i));
    Text& text = o.add<Text>();
    text.setAnchor({0.0f, 1.0f});
    text.pivot = {0.0f, 1.0f};
    // Six rows of five, going down from the top edge, hence the negative y: label 7 sits at x = 20
    // + 2 * 250 = 520, y = -20 - 40 = -60.
    text.offset = {20.0f + (i % 5) * 250.0f, -20.0f - (i / 5) * 40.0f};
    text.size = {240.0f, 36.0f};
    text.fontSize = 18.0f + (i % 3) * 3.0f;
    text.text = fmt::format("Coins {} Fuel {}%", i * 37, 100 - i);
  }
  return view;
}

// Opened on the first call and kept until the process exits, so repeated calls share one GL
// context. A failed open is remembered as null and not tried again.
Window* window() {
  static std::unique_ptr<Window> opened = [] {
    auto w = std::make_unique<Window>();
    // The quality has to be chosen before open().
    chooseBenchQuality();
    return w->open({1280, 720, false, false}) ? std::move(w) : nullptr;
  }();
  return opened.get();
}

// Takes a copy, so sorting leaves the caller's list in frame order. For an even count it is the
// upper of the two middle values: 120 times give index 60. An empty list gives 0.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

void BM_WindowedFrame(benchmark::State& state) {
  // DISPLAY is tested first, so without one window() is not called and no open is attempted.
  if (!std::getenv("DISPLAY") || !window()) {
    state.SkipWithError("needs a display with OpenGL 3.3 (run under xvfb-run)");
    return;
  }
  Engine::reset();
  Engine::get().service<Canvas>();
  // Asking for the Renderer is what makes these frames draw; BM_HeadlessFrame leaves this call
  // out.
  const Renderer& renderer = Engine::get().service<Renderer>();
  Transform& eye = buildScene();
  for (int i = 0; i < 5; ++i) Engine::get().frame(1.0f / 60.0f);  // uploads, font bakes
  // Waits for the warm-up frames' GL work, which would otherwise run into the first timed frame.
  glFinish();
  std::vector<double> times;
  int step = 0;
  for (auto _ : state) {
    // 15 m/s with a gentle weave: every frame the view, what is visible and the shadow map's aim change.
    ++step;
    // 0.25 m a step at 60 steps a second is 15 m/s. Over the 120 iterations z goes from 20 to -10,
    // with x swinging up to 2 m either side.
    const glm::vec3 at(2.0f * std::sin(step * 0.05f), 6.0f, 20.0f - 0.25f * step);
    eye.setLocalPosition(at);
    eye.lookAt(at + glm::vec3(0.2f * std::sin(step * 0.03f), -0.22f, -1.0f));
    // The clock starts after the camera has moved, so the median leaves that out, while the
    // benchmark's own time includes it.
    const auto start = std::chrono::steady_clock::now();
    window()->pollEvents();
    Engine::get().frame(1.0f / 60.0f);
    Input::endFrame();
    glFinish();  // software GL draws on flush: time the drawing, not just the queueing
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["median_ms"] = median(times);
  // The counts are read once, after the loop, and are not averaged over the run.
  state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
  state.counters["draw_calls"] = renderer.stats().drawCalls;
  state.counters["hud_quads"] = renderer.stats().uiQuads;
  // Taken before the reset, while the scene still exists; the label is set only if the picture was
  // saved.
  if (window()->screenshot("/tmp/render_bench.png")) state.SetLabel("frame in /tmp/render_bench.png");
  Engine::reset();
}
BENCHMARK(BM_WindowedFrame)->Unit(benchmark::kMillisecond)->Iterations(120);

// The camera stays still here, and there are no warm-up frames: the first, dearer frame is among
// the 240 times, where the median hardly feels it.
void BM_HeadlessFrame(benchmark::State& state) {
  Engine::reset();
  Engine::get().service<Canvas>();
  buildScene();
  std::vector<double> times;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    Engine::get().frame(1.0f / 60.0f);
    Input::endFrame();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["median_ms"] = median(times);
  // Reports 0 when the frames ran with no Renderer, so a 1 means the figure is not a headless one.
  state.counters["renderer"] = Engine::get().findService<Renderer>() ? 1 : 0;
  Engine::reset();
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMillisecond)->Iterations(240);
}  // namespace

BENCHMARK_MAIN();
