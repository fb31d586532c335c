#include <fmt/format.h>

#include <glm/gtc/matrix_transform.hpp>

#include <epoxy/gl.h>
#include "RenderScene_fixture.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/motion/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/GlErrors.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {
// A square, opaque sprite of cells x cells light and dark fields, with a dark one at the first
// pixel. With size 64 and 2 cells a field is 32 pixels wide, so pixel (40, 10) has 1 + 0 = 1, odd,
// and is light. Cells must not exceed size, or the field width becomes 0 and is divided by.
std::shared_ptr<Sprite> checker(int size, int cells) {
  auto sprite = std::make_shared<Sprite>();
  sprite->width = sprite->height = size;
  sprite->rgba.resize(static_cast<std::size_t>(size) * size * 4);
  const int cell = size / cells;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const unsigned char v = ((x / cell + y / cell) % 2) ? 255 : 30;
      unsigned char* p = &sprite->rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      p[0] = p[1] = p[2] = v;
      p[3] = 255;
    }
  }
  return sprite;
}

std::shared_ptr<Material> material(glm::vec4 color) {
  auto m = std::make_shared<Material>();
  m->color = color;
  return m;
}

// Puts a mesh with its material into the scene at a position. The caller gets the renderer by
// reference, to change or disable it between frames.
MeshRenderer& meshObject(const char* name, std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> look,
                         glm::vec3 at) {
  SceneObject& object = SceneObject::create(name);
  object.transform().setLocalPosition(at);
  auto& renderer = object.add<MeshRenderer>();
  renderer.mesh = std::move(mesh);
  renderer.material = std::move(look);
  return renderer;
}

// These three compare channels by ratio, so a colour still counts when shade darkens it: (100, 30,
// 30) is reddish, while white and grey never are. The lower bound keeps out near-black pixels,
// where ratios mean little.
bool reddish(glm::ivec3 c) { return c.r > 60 && c.r > 2 * c.g && c.r > 2 * c.b; }
bool greenish(glm::ivec3 c) { return c.g > 80 && c.g > 2 * c.r && c.g > 2 * c.b; }
bool bluish(glm::ivec3 c) { return c.b > 120 && c.b > 2 * c.r && c.b > 2 * c.g; }
// Sum of the channel differences, from 0 for equal colours to 765 between black and white.
int difference(glm::ivec3 a, glm::ivec3 b) {
  const glm::ivec3 d = glm::abs(a - b);
  return d.r + d.g + d.b;
}

// Sun, sky, a red box on a checkered ground, a map camera in the top-right
// corner looking down on a green field far away, and a HUD.
class SceneRender : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function alone, so without this
    // line the scene would be built with no window.
    if (IsSkipped() || HasFatalFailure()) return;
    const Daylight day = daylight();
    light = day.sun;
    camera = day.camera;

    SceneObject& map = SceneObject::create("Map Camera");
    map.transform().setLocalPosition({100.0f, 20.0f, 0.0f});
    // Looking straight down, the view is parallel to the y axis, which therefore can't serve as
    // up; -z is given instead.
    map.transform().lookAt({100.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f});
    auto& pip = map.add<Camera>();
    pip.depth = 1;
    // Viewport y counts from the bottom: 0.7 to 1 is the top of the window. At 320x240 the corner
    // starts at x 224 and reaches down to y 72.
    pip.viewport = {0.7f, 0.7f, 0.3f, 0.3f};

    box = &meshObject("Box", Mesh::box(glm::vec3(kBoxSize)), material({0.9f, 0.1f, 0.1f, 1.0f}), kBoxAt);
    ground = &meshObject("Ground", Mesh::plane({20.0f, 20.0f}), material(glm::vec4(1.0f)), glm::vec3(0.0f));
    ground->material->texture = checker(64, 2);
    ground->material->textureScale = glm::vec2(4.0f);
    // Spans x 70 to 130, well away from the ground, which ends at x 10, so green in the picture
    // means the map camera.
    meshObject("Field", Mesh::plane({60.0f, 60.0f}), material({0.1f, 0.8f, 0.1f, 1.0f}), {100.0f, 0.0f, 0.0f});

    SceneObject& gauge = SceneObject::create("Gauge");
    fuel = &gauge.add<Image>();
    fuel->setAnchor({0.0f, 0.0f});
    fuel->pivot = {0.0f, 0.0f};
    fuel->offset = {40.0f, 40.0f};
    fuel->size = {400.0f, 60.0f};
    fuel->color = {0.1f, 0.2f, 1.0f, 1.0f};
    fuel->fillMethod = Image::Fill::Horizontal;
    // Half of 400 units: blue from canvas x 40 to 240, and none beyond.
    fuel->setFillAmount(0.5f);

    SceneObject& label = SceneObject::create("Label");
    text = &label.add<Text>();
    text->setAnchor({0.5f, 1.0f});
    text->pivot = {0.5f, 1.0f};
    text->offset = {0.0f, -40.0f};
    text->size = {600.0f, 100.0f};
    text->fontSize = 72.0f;
    text->text = "HELLO 123";
    text->color = {1.0f, 1.0f, 0.2f, 1.0f};
  }

  // Where a world point lands in the main camera's picture (origin top-left).
  glm::vec2 onScreen(glm::vec3 world) const {
    // Rebuilds the camera's matrices with glm rather than asking the renderer, so a wrong
    // projection there shows up as a missed pixel. It assumes a camera that fills the whole
    // window, which holds for the main one but not for the map camera.
    const glm::vec2 size = glm::vec2(window->size());
    const Transform& t = camera->transform();
    const glm::mat4 view =
        glm::mat4_cast(glm::conjugate(t.rotation())) * glm::translate(glm::mat4(1.0f), -t.position());
    const glm::mat4 projection =
        glm::perspective(glm::radians(camera->fieldOfView), size.x / size.y, camera->nearPlane, camera->farPlane);
    const glm::vec3 p = glm::project(world, view, projection, glm::vec4(0.0f, 0.0f, size));
    // glm::project counts y from the bottom, the picture from the top. The origin, which the
    // daylight camera looks at, lands at (160, 120) in a 320x240 window either way; points above
    // it need the flip.
    return {p.x, size.y - p.y};
  }
  glm::vec2 onCanvas(glm::vec2 canvasPoint) const { return Engine::get().service<Canvas>().toWindow(canvasPoint); }
  // Some of the label's pixels are its yellow, some its dark outline.
  void expectLabelInked(const Picture& picture) const {
    const glm::vec4 t = text->canvasRect();
    int yellow = 0, dark = 0;
    // Samples lie 2 canvas units apart, not pixels: in a small window several may hit the same
    // pixel, so the counts below are of samples.
    for (float y = t.y; y < t.y + t.w; y += 2.0f) {
      for (float x = t.x; x < t.x + t.z; x += 2.0f) {
        const glm::ivec3 c = picture.at(onCanvas({x, y}));
        yellow += c.r > 200 && c.g > 200 && c.b < 120;
        dark += c.r + c.g + c.b < 120;
      }
    }
    EXPECT_GT(yellow, 20);
    EXPECT_GT(dark, 20);
  }

  // Half the box's size in y, so that it stands on the ground.
  static constexpr glm::vec3 kBoxAt{-1.5f, 0.75f, 0.0f};
  static constexpr float kBoxSize = 1.5f;
  Light* light = nullptr;
  Camera* camera = nullptr;
  MeshRenderer* box = nullptr;
  MeshRenderer* ground = nullptr;
  Image* fuel = nullptr;
  Text* text = nullptr;
};
}  // namespace

TEST_F(SceneRender, DrawsTheLitBoxOverTheGroundUnderTheSky) {
  const Picture picture = frame("scene");
  ASSERT_EQ(picture.width, 320);
  // Centre of the top face, (-1.5, 1.5, 0); the next line takes the centre of the face towards the
  // camera, (-1.5, 0.75, 0.75).
  const glm::ivec3 top = picture.at(onScreen(kBoxAt + glm::vec3(0.0f, kBoxSize / 2, 0.0f)));
  const glm::ivec3 front = picture.at(onScreen(kBoxAt + glm::vec3(0.0f, 0.0f, kBoxSize / 2)));
  EXPECT_TRUE(reddish(top));
  EXPECT_TRUE(reddish(front));
  // The top faces the sun; the front is turned away and has only ambient light.
  EXPECT_GT(top.r, front.r + 30);
  // Top of the picture is sky: bluish-white, brighter than it is red.
  const glm::ivec3 sky = picture.at({picture.width * 0.5f, 8.0f});
  EXPECT_GT(sky.b, sky.r);
  EXPECT_GT(sky.b, 150);
  EXPECT_GT(Engine::get().service<Renderer>().stats().triangles, 0);
}

TEST_F(SceneRender, BoxCastsItsShadowOnTheGround) {
  // The ground point down the sunbeam through a point high inside the box.
  const glm::vec3 beam = glm::normalize(kLight);
  // At height 1.125, the beam (1, -1, 0.3) moves 1.125 in x and 0.3375 in z on its way down, so
  // shade is (-0.375, 0, 0.3375), clear of the box's side at x -0.75. From the box's centre it
  // would land right on that side's edge.
  const glm::vec3 inside = kBoxAt + glm::vec3(0.0f, kBoxSize / 4, 0.0f);
  const glm::vec3 shade = inside + beam * (inside.y / -beam.y);
  ground->material->texture = nullptr;  // plain ground, so only light and shade differ
  const glm::ivec3 shadowed = frame("shadow-on").at(onScreen(shade));
  // The same spot without shadows is the reference, so the test needs no fixed brightness for lit
  // ground.
  light->shadows = false;
  const glm::ivec3 lit = frame("shadow-off").at(onScreen(shade));
  EXPECT_LT(shadowed.r + shadowed.g + shadowed.b + 60, lit.r + lit.g + lit.b);
}

// The options screen switches the quality while a scene is on show: the
// next frame has its shadow map and scene target at the new level's sizes.
TEST_F(SceneRender, QualitySwitchedBetweenFramesKeepsTheShadowAndTheSky) {
  const glm::vec3 beam = glm::normalize(kLight);
  const glm::vec3 inside = kBoxAt + glm::vec3(0.0f, kBoxSize / 4, 0.0f);
  const glm::vec3 shade = inside + beam * (inside.y / -beam.y);
  ground->material->texture = nullptr;
  // The lit reference is taken once, before the loop; each level's shadow is then measured against
  // it.
  light->shadows = false;
  const glm::ivec3 lit = frame("quality-lit").at(onScreen(shade));
  light->shadows = true;
  // Goes up as well as down, so the sizes have to both grow and shrink.
  for (const Quality level : {Quality::Low, Quality::High, Quality::Medium}) {
    SCOPED_TRACE(static_cast<int>(level));
    GraphicsQuality::setQuality(level);
    const Picture picture = frame("quality");
    const glm::ivec3 shadowed = picture.at(onScreen(shade));
    EXPECT_LT(shadowed.r + shadowed.g + shadowed.b + 60, lit.r + lit.g + lit.b);
    // The top-left corner, far from the map camera's picture, shows the sky.
    EXPECT_GT(picture.at({10.0f, 10.0f}).b, 150) << "the sky";
  }
  GraphicsQuality::setQuality(Quality::Medium);
}

TEST_F(SceneRender, ScrollingTheTextureOffsetMovesTheGround) {
  // One world point, and so one pixel, for both frames: with the camera still, a change there
  // comes from the texture.
  const glm::vec2 spot = onScreen({2.0f, 0.0f, 2.0f});
  const glm::ivec3 before = frame("scroll-0").at(spot);
  ground->material->textureOffset = glm::vec2(0.5f, 0.0f);  // half a tile: light and dark cells swap
  const glm::ivec3 after = frame("scroll-1").at(spot);
  EXPECT_GT(difference(before, after), 150);
}

TEST_F(SceneRender, MapCameraFillsItsCornerOnly) {
  const Picture picture = frame("map");
  const glm::vec2 size = glm::vec2(window->size());
  // At 320x240 these are (272, 36) inside the corner, (208, 36) just left of it and (272, 84) just
  // below it.
  EXPECT_TRUE(greenish(picture.at({size.x * 0.85f, size.y * 0.15f})));
  EXPECT_FALSE(greenish(picture.at({size.x * 0.65f, size.y * 0.15f})));
  EXPECT_FALSE(greenish(picture.at({size.x * 0.85f, size.y * 0.35f})));
  EXPECT_EQ(Engine::get().service<Renderer>().stats().cameras, 2);
}

// The corner camera as a mirror of the main view: the box, left of centre
// in the main view, shows right of centre in the corner, which has a dark
// frame round it; as a side view the lowest quality leaves it out.
TEST_F(SceneRender, AMirrorShowsTheViewSwappedInAFrame) {
  SceneObject& corner = *SceneObject::find("Map Camera");
  // Same place and direction as the main camera. The viewport takes 0.3 of both width and height,
  // so its aspect is the same too and a main view pixel p maps to the corner's origin plus 0.3 p.
  corner.transform().setPosition(camera->transform().position());
  corner.transform().setRotation(camera->transform().rotation());
  auto& mirror = *corner.get<Camera>();
  mirror.mirrored = true;
  mirror.frame = 0.03f;
  const Picture picture = frame("mirror");
  const glm::vec2 size = glm::vec2(window->size());
  const glm::vec2 box = onScreen(kBoxAt);
  // The box has to be clearly off centre, or its swapped and unswapped places would nearly
  // coincide and the checks below would prove nothing.
  ASSERT_LT(box.x, size.x * 0.4f);
  ASSERT_TRUE(reddish(picture.at(box)));
  const glm::vec2 corner0{size.x * 0.7f, 0.0f};
  // Measured from the right edge, a box at x 100 of 320 is expected at 220 in the mirrored view,
  // which is 224 + 66 = 290 in the window.
  EXPECT_TRUE(reddish(picture.at(corner0 + glm::vec2(size.x - box.x, box.y) * 0.3f))) << "swapped";
  EXPECT_FALSE(reddish(picture.at(corner0 + box * 0.3f)));
  // Three pixels left of the corner's picture, so outside the view but within its frame.
  const glm::ivec3 frameColour = picture.at({size.x * 0.7f - 3.0f, size.y * 0.15f});
  EXPECT_LT(frameColour.r + frameColour.g + frameColour.b, 90) << "framed";
  EXPECT_EQ(Engine::get().service<Renderer>().stats().cameras, 2);

  mirror.extraView = true;
  GraphicsQuality::setQuality(Quality::Low);
  frame("mirror-low");
  GraphicsQuality::setQuality(Quality::Medium);
  // No frame has been drawn since the switch back to Medium, so this still counts the cameras of
  // the Low one.
  EXPECT_EQ(Engine::get().service<Renderer>().stats().cameras, 1);
  frame("mirror-medium");
  EXPECT_EQ(Engine::get().service<Renderer>().stats().cameras, 2);
}

TEST_F(SceneRender, HudShowsTheHalfFilledGaugeAndTheLabel) {
  const Picture picture = frame("hud");
  const glm::vec4 r = fuel->canvasRect();
  const float middle = r.y + r.w / 2;
  // Two points on each side of the fill's end at one half; those at 0.45 and 0.55 pin the end down
  // closely.
  EXPECT_TRUE(bluish(picture.at(onCanvas({r.x + r.z * 0.25f, middle}))));
  EXPECT_TRUE(bluish(picture.at(onCanvas({r.x + r.z * 0.45f, middle}))));
  EXPECT_FALSE(bluish(picture.at(onCanvas({r.x + r.z * 0.55f, middle}))));
  EXPECT_FALSE(bluish(picture.at(onCanvas({r.x + r.z * 0.9f, middle}))));
  expectLabelInked(picture);
}

// A font's texture not drawn from for a few seconds is given back; the
// label shown again afterwards is drawn as before.
TEST_F(SceneRender, ALabelHiddenLongEnoughToLoseItsFontTextureShowsAgain) {
  frame("label shown");
  text->object().setActive(false);
  // 200 frames of a sixtieth make about 3.3 seconds of engine time. They go straight to the
  // engine, as no picture of them is wanted.
  for (int i = 0; i < 200; ++i) Engine::get().frame(1.0f / 60.0f);
  text->object().setActive(true);
  expectLabelInked(frame("label shown again"));
}

// The HUD is scaled uniformly at 16:9 and 4:3: a square stays square.
class HudAspect : public SceneRender, public testing::WithParamInterface<glm::ivec2> {
 protected:
  // Read by RenderTest::SetUp when it opens the window, so each parameter gets a window of its own
  // size.
  glm::ivec2 windowSize() const override { return GetParam(); }
};

TEST_P(HudAspect, SquaresStaySquareAndTheGaugeKeepsItsPlace) {
  SceneObject& badge = SceneObject::create("Badge");
  Image& square = badge.add<Image>();
  square.setAnchor({1.0f, 1.0f});
  square.pivot = {1.0f, 1.0f};
  square.offset = {-40.0f, -40.0f};
  square.size = {160.0f, 160.0f};
  // Magenta occurs nowhere else in the scene, so counting it measures the square.
  square.color = {1.0f, 0.0f, 1.0f, 1.0f};
  const Picture picture = frame(fmt::format("hud-{}x{}", GetParam().x, GetParam().y));
  const auto magenta = [](glm::ivec3 c) { return c.r > 200 && c.b > 200 && c.g < 60; };
  const glm::vec4 r = square.canvasRect();
  const glm::vec2 centre = onCanvas({r.x + r.z / 2, r.y + r.w / 2});
  int wide = 0, tall = 0;
  // Counts along the row and the column through the square's centre give its width and height in
  // pixels. The tolerance of 1.5 leaves room for edges that fall between pixels.
  for (int x = 0; x < picture.width; ++x) wide += magenta(picture.at({static_cast<float>(x), centre.y}));
  for (int y = 0; y < picture.height; ++y) tall += magenta(picture.at({centre.x, static_cast<float>(y)}));
  const float expected = 160.0f * Engine::get().service<Canvas>().scale();
  EXPECT_NEAR(wide, expected, 1.5f);
  EXPECT_NEAR(tall, expected, 1.5f);
  // Corner-anchored: the square hugs the bottom-right corner and the gauge the top-left.
  EXPECT_TRUE(magenta(picture.at(glm::vec2(GetParam()) - (40.0f + 8.0f) * Engine::get().service<Canvas>().scale())));
  const glm::vec4 g = fuel->canvasRect();
  EXPECT_TRUE(bluish(picture.at(onCanvas({g.x + g.z * 0.25f, g.y + g.w / 2}))));
  EXPECT_LT(onCanvas({g.x, g.y}).y, 0.1f * static_cast<float>(GetParam().y));
}

INSTANTIATE_TEST_SUITE_P(Windows, HudAspect, testing::Values(glm::ivec2(1280, 720), glm::ivec2(640, 480)),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.x, info.param.y); });

TEST_F(SceneRender, ParticlesShowAsBillboards) {
  const glm::vec3 at{1.0f, 1.0f, 2.0f};  // over the ground, clear of the box and the map corner
  SceneObject& puff = SceneObject::create("Puff");
  puff.transform().setLocalPosition(at);
  auto& particles = puff.add<ParticleSystem>();
  // One burst without rate, speed or gravity: 30 particles stay at the emitter, where the pixel is
  // read, and the count stays exact.
  particles.burst = 30;
  particles.rate = 0.0f;
  particles.speed = 0.0f;
  particles.gravity = glm::vec3(0.0f);
  particles.size = 1.0f;
  particles.lifetime = 10.0f;
  particles.color = {1.0f, 0.0f, 1.0f, 1.0f};
  particles.play();
  const glm::ivec3 c = frame("particles").at(onScreen(at));
  EXPECT_GT(c.r, 150);
  EXPECT_GT(c.b, 150);
  EXPECT_LT(c.g, 120);
  EXPECT_EQ(Engine::get().service<Renderer>().stats().particles, 30);
}

// A burst the camera drives through: the particles right at the lens fade
// away instead of covering the view.
TEST_F(SceneRender, ParticlesAtTheLensFadeAway) {
  const glm::vec2 middle = glm::vec2(windowSize()) * 0.5f;
  // The centre pixel before there are any particles, to compare the near burst with.
  const glm::ivec3 clear = frame("no particles").at(middle);
  const Transform& eye = camera->transform();
  SceneObject& puff = SceneObject::create("Puff");
  auto& particles = puff.add<ParticleSystem>();
  particles.burst = 30;
  particles.rate = 0.0f;
  particles.speed = 0.0f;
  particles.gravity = glm::vec3(0.0f);
  particles.size = 0.5f;
  particles.lifetime = 10.0f;
  particles.color = {1.0f, 0.0f, 1.0f, 1.0f};
  const auto seenAt = [&](float metres, const char* name) {
    // A point straight ahead of the camera projects to the middle of the window at any distance,
    // so one pixel serves both cases.
    puff.transform().setLocalPosition(eye.position() + eye.forward() * metres);
    particles.play();
    return frame(name).at(middle);
  };
  const glm::ivec3 near = seenAt(1.0f, "particles at the lens");
  // The distance between the two colours as vectors; a trace of up to 6 is allowed.
  EXPECT_LE(glm::length(glm::vec3(near - clear)), 6.0f);
  const glm::ivec3 far = seenAt(5.0f, "particles ahead");
  EXPECT_GT(far.r, 150);
  EXPECT_LT(far.g, 120);
}

// Slow drops drawn with a long streak (soft at both ends): the path behind
// each shows, the side of it does not; without the streak only the drop.
TEST_F(SceneRender, StreakedParticlesShowTheirPathBehindThem) {
  const glm::vec3 at{1.0f, 2.5f, 2.0f};
  SceneObject& rain = SceneObject::create("Rain");
  rain.transform().setLocalPosition(at);
  rain.transform().setLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(1.0f, 0.0f, 0.0f)));  // falls
  auto& drops = rain.add<ParticleSystem>();
  drops.burst = 10;
  drops.rate = 0.0f;
  // In one frame a drop moves less than 2 mm, so it can still be looked for at the emitter, even
  // in the second picture.
  drops.speed = 0.1f;
  drops.spread = 0.0f;
  drops.gravity = glm::vec3(0.0f);
  drops.size = 0.15f;
  drops.lifetime = 100.0f;  // hardly fading while looked at
  drops.streak = 15.0f;     // 1.5 m of path
  drops.color = {1.0f, 0.0f, 1.0f, 1.0f};
  drops.play();
  auto magenta = [](glm::ivec3 c) { return c.r > 120 && c.b > 120 && c.g < 110; };
  const Picture streaked = frame("streaks");
  // 0.75 m up is the middle of the 1.5 m path; the point 0.5 m beside it must stay free.
  EXPECT_TRUE(magenta(streaked.at(onScreen(at + glm::vec3(0.0f, 0.75f, 0.0f))))) << "the path above the falling drop";
  EXPECT_FALSE(magenta(streaked.at(onScreen(at + glm::vec3(0.5f, 0.75f, 0.0f)))));
  // The same drops without their path: that height is now far outside a drop of size 0.15.
  drops.streak = 0.0f;
  const Picture round = frame("drops");
  EXPECT_TRUE(magenta(round.at(onScreen(at))));
  EXPECT_FALSE(magenta(round.at(onScreen(at + glm::vec3(0.0f, 0.75f, 0.0f)))));
}

// Dust kicked up under the bus sits in the bus's shadow: the sun must not
// light it there, or it glows as a bright patch behind the bumper.
TEST_F(SceneRender, ParticlesInAShadowGetNoSunlight) {
  const glm::vec3 beam = glm::normalize(kLight);
  const glm::vec3 inside = kBoxAt + glm::vec3(0.0f, kBoxSize / 4, 0.0f);
  const glm::vec3 shade = inside + beam * ((inside.y - 0.3f) / -beam.y);
  SceneObject& puff = SceneObject::create("Dust");
  puff.transform().setLocalPosition(shade);
  auto& dust = puff.add<ParticleSystem>();
  dust.burst = 30;
  dust.rate = 0.0f;
  dust.speed = 0.0f;
  dust.gravity = glm::vec3(0.0f);
  dust.size = 0.5f;
  dust.lifetime = 10.0f;
  dust.color = {0.9f, 0.8f, 0.6f, 1.0f};
  dust.play();
  const glm::ivec3 shadowed = frame("dust in the shade").at(onScreen(shade));
  light->shadows = false;
  const glm::ivec3 sunlit = frame("dust in the sun").at(onScreen(shade));
  EXPECT_LT(shadowed.r + shadowed.g + shadowed.b + 60, sunlit.r + sunlit.g + sunlit.b);
}

// Where the sun's reflection meets the eye a glossy ground shines; a matte
// one does not, nor a glossy one at low quality (the cheaper picture).
TEST_F(SceneRender, AGlossyGroundShowsTheSunsHighlightFromMediumUp) {
  ground->material->texture = nullptr;
  ground->material->color = glm::vec4(0.35f, 0.35f, 0.35f, 1.0f);
  light->shadows = false;
  light->transform().lookAt({0.0f, -4.0f, 7.0f});  // its mirror image in the ground meets the eye at the origin
  const auto brightest = [&](const char* name) {
    const Picture picture = frame(name);
    int best = 0;
    for (int y = picture.height / 2; y < picture.height; y += 2) {
      for (int x = 0; x < picture.width; x += 2) {
        const glm::ivec3 c = picture.at({static_cast<float>(x), static_cast<float>(y)});
        if (!reddish(c)) best = std::max(best, c.r + c.g + c.b);
      }
    }
    return best;
  };
  const int matte = brightest("matte ground");
  ground->material->roughness = 0.3f;
  for (const auto& [level, shines] :
       {std::pair{Quality::Medium, true}, std::pair{Quality::High, true}, std::pair{Quality::Low, false}}) {
    SCOPED_TRACE(static_cast<int>(level));
    GraphicsQuality::setQuality(level);
    const int glossy = brightest("glossy ground");
    if (shines) {
      EXPECT_GT(glossy, matte + 120);
    } else {
      EXPECT_LT(std::abs(glossy - matte), 30);
    }
  }
  GraphicsQuality::setQuality(Quality::Medium);
}

// A material that names maps but lacks a picture for some of them is drawn
// with flat defaults: the same as the glossy material without maps.
TEST_F(SceneRender, MissingMapsAreFlatDefaults) {
  ground->material->texture = nullptr;
  ground->material->roughness = 0.4f;
  const glm::vec2 at = onScreen({1.0f, 0.0f, 2.0f});
  const glm::ivec3 plain = frame("glossy without maps").at(at);
  auto empty = std::make_shared<Sprite>();  // no pixels: as if the file had none
  ground->material->normalMap = empty;
  const glm::ivec3 mapped = frame("glossy with empty maps").at(at);
  EXPECT_LE(difference(plain, mapped), 9);
}

TEST_F(SceneRender, AGlErrorIsToldOncePerPlace) {
  std::vector<std::string> lines;
  Log::setSink([&](const std::string& line) { lines.push_back(line); });
  // The error is raised anew each time round, so a single line for "test" shows that repeats are
  // held back, not that the error was gone.
  for (int i = 0; i < 3; ++i) {
    glEnable(0x7fff);  // not a capability: invalid enum
    GlErrors::check("test");
  }
  glEnable(0x7fff);
  GlErrors::check("elsewhere");
  // The sink holds a reference to the local lines, and the ASSERT below can leave the test, so it
  // is taken out first.
  Log::setSink({});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("invalid enum"), std::string::npos);
  EXPECT_NE(lines[1].find("elsewhere"), std::string::npos);
}

TEST_F(SceneRender, DisabledRendererIsNotDrawn) {
  box->setEnabled(false);
  // The top of the box, the spot that is red when the box is drawn.
  EXPECT_FALSE(reddish(frame("no-box").at(onScreen(kBoxAt + glm::vec3(0.0f, kBoxSize / 2, 0.0f)))));
}

TEST_F(SceneRender, AFarBallIsDrawnWithFewerTrianglesAndStillShows) {
  camera->transform().setLocalPosition({0.0f, 1.0f, 10.0f});
  camera->transform().lookAt({0.0f, 1.0f, 0.0f});
  MeshRenderer& ball =
      meshObject("Ball", Mesh::sphere(1.0f, 32), material({0.9f, 0.1f, 0.1f, 1.0f}), {0.0f, 1.0f, 0.0f});
  // Keeps the ball out of the shadow pass, so a drop in triangles can't come from there.
  ball.castShadows = false;
  const auto& stats = Engine::get().service<Renderer>().stats();
  const Picture near = frame("ball-near");
  // Copied now, because stats refers to the renderer's own numbers, which the next frame changes.
  const long nearTriangles = stats.triangles;
  EXPECT_TRUE(reddish(near.at(onScreen({0.0f, 1.0f, 0.0f}))));

  // Ten times as big, eighty times as far: an eighth of the size on screen.
  ball.transform().setLocalPosition({0.0f, 1.0f, -790.0f});
  ball.transform().setLocalScale(glm::vec3(10.0f));
  const Picture far = frame("ball-far");
  EXPECT_LT(stats.triangles, nearTriangles - 100);
  EXPECT_TRUE(reddish(far.at(onScreen({0.0f, 1.0f, -790.0f}))));
}
