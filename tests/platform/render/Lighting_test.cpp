#include <cstdlib>
#include <string>

#include "RenderScene_fixture.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/motion/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PointLight.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Image.h"

using namespace platform;

namespace {
int brightness(glm::ivec3 c) { return c.r + c.g + c.b; }

// A grey ground seen from above under a dim moon, for lamps to light.
class Lighting : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    RenderSettings::setSkybox(nullptr);
    RenderSettings::setFog(glm::vec3(0.0f), 0.0f);
    RenderSettings::setAmbient(glm::vec3(0.15f));
    SceneObject& moon = SceneObject::create("Moon");
    moon.add<Light>().intensity = 0.1f;
    moon.transform().lookAt({0.0f, -1.0f, 0.1f});
    SceneObject& eye = SceneObject::create("Camera");
    eye.transform().setLocalPosition({0.0f, 30.0f, 0.0f});
    eye.transform().lookAt({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f});
    eye.add<Camera>();
    SceneObject& ground = SceneObject::create("Ground");
    auto& renderer = ground.add<MeshRenderer>();
    renderer.mesh = Mesh::plane({80.0f, 80.0f});
    renderer.material = std::make_shared<Material>();
    renderer.material->color = glm::vec4(0.7f, 0.7f, 0.7f, 1.0f);
  }
  void TearDown() override {
    RenderSettings::setAmbient({0.35f, 0.38f, 0.45f});
    GraphicsQuality::setQuality(Quality::Medium);
    RenderTest::TearDown();
  }

  PointLight& lamp(glm::vec3 at, glm::vec3 lookAt, float spotAngle) {
    SceneObject& object = SceneObject::create("Lamp");
    object.transform().setLocalPosition(at);
    object.transform().lookAt(lookAt);
    auto& light = object.add<PointLight>();
    light.color = glm::vec3(1.0f);
    light.intensity = 2.0f;
    light.range = 10.0f;
    light.spotAngle = spotAngle;
    return light;
  }

  glm::vec2 centre() const { return glm::vec2(windowSize()) * 0.5f; }
  glm::vec2 left() const { return {windowSize().x * 0.1f, windowSize().y * 0.5f}; }
};
}  // namespace

// Pale dust at night is lit by the night: no brighter than the pale ground
// it rises from, where an unlit puff shows its own colour as a bright patch.
TEST_F(Lighting, DustAtNightIsNoBrighterThanTheGroundUnderIt) {
  const int ground = brightness(frame("night ground").at(centre()));
  SceneObject& puff = SceneObject::create("Dust");
  puff.transform().setLocalPosition({0.0f, 1.0f, 0.0f});
  auto& dust = puff.add<ParticleSystem>();
  dust.burst = 40;
  dust.rate = 0.0f;
  dust.speed = 0.0f;
  dust.gravity = glm::vec3(0.0f);
  dust.size = 3.0f;
  dust.lifetime = 10.0f;
  dust.color = {0.8f, 0.72f, 0.6f, 1.0f};
  dust.play();
  const int night = brightness(frame("dust at night").at(centre()));
  EXPECT_LE(night, ground + 30);
  // Sparks glow whatever the light.
  dust.glow = 1.0f;
  EXPECT_GT(brightness(frame("sparks at night").at(centre())), night + 200);
}

TEST_F(Lighting, ALampLightsTheGroundBelowItAndFadesWithDistance) {
  const RenderTest::Picture dark = frame("night without lamps");
  lamp({0.0f, 3.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 180.0f);
  const RenderTest::Picture lit = frame("night with a lamp");
  EXPECT_GT(brightness(lit.at(centre())), brightness(dark.at(centre())) + 120);
  // Far beyond its range the ground is as dark as without it.
  EXPECT_LE(std::abs(brightness(lit.at(left())) - brightness(dark.at(left()))), 6);
}

TEST_F(Lighting, ASpotLightsOnlyWhereItPoints) {
  const RenderTest::Picture dark = frame("night without lamps");
  // Pointing up, away from the ground under it.
  lamp({0.0f, 3.0f, 0.0f}, {0.0f, 10.0f, 0.0f}, 30.0f);
  const RenderTest::Picture away = frame("a spot pointing up");
  EXPECT_LE(std::abs(brightness(away.at(centre())) - brightness(dark.at(centre()))), 6);
}

// Headlights passing street lamps: more lamps near the view than the shader
// takes must not put out the one marked always lit.
TEST_F(Lighting, AnAlwaysLitLampKeepsItsPlaceAmongNearerOnes) {
  const RenderTest::Picture dark = frame("night without lamps");
  // Four spots pointing up, nearer to where the camera looks (9 m under it)
  // than the lamp that lights the ground.
  for (int i = 0; i < 4; ++i) lamp({0.3f * static_cast<float>(i), 9.0f, 0.0f}, {0.0f, 20.0f, 0.0f}, 30.0f);
  PointLight& headlight = lamp({0.0f, 3.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 180.0f);
  const RenderTest::Picture crowded = frame("a lamp behind four nearer ones");
  EXPECT_LE(std::abs(brightness(crowded.at(centre())) - brightness(dark.at(centre()))), 6);
  headlight.alwaysLit = true;
  const RenderTest::Picture kept = frame("the same lamp always lit");
  EXPECT_GT(brightness(kept.at(centre())), brightness(dark.at(centre())) + 120);
}

TEST_F(Lighting, AnEmissiveSurfaceGlowsInTheDark) {
  SceneObject& bulb = SceneObject::create("Bulb");
  bulb.transform().setLocalPosition({0.0f, 1.0f, 0.0f});
  auto& renderer = bulb.add<MeshRenderer>();
  renderer.mesh = Mesh::box(glm::vec3(4.0f));
  renderer.material = std::make_shared<Material>();
  renderer.material->color = glm::vec4(0.9f, 0.8f, 0.3f, 1.0f);
  const int dull = brightness(frame("a dull box").at(centre()));
  renderer.material->emission = 1.0f;
  const int glowing = brightness(frame("a glowing box").at(centre()));
  EXPECT_GT(glowing, dull + 150);
}

// Every quality level draws the world where the camera says, and the HUD at
// the window's own size: its edges stay crisp when the 3-D pass is scaled.
TEST_F(Lighting, EveryQualityKeepsTheWorldInPlaceAndTheHudCrisp) {
  SceneObject& marker = SceneObject::create("Marker");
  auto& renderer = marker.add<MeshRenderer>();
  renderer.mesh = Mesh::box({6.0f, 1.0f, 6.0f});
  renderer.material = std::make_shared<Material>();
  renderer.material->color = glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
  renderer.material->unlit = true;
  SceneObject& gauge = SceneObject::create("Gauge");
  auto& image = gauge.add<Image>();
  image.setAnchor({0.0f, 0.0f});
  image.pivot = {0.0f, 0.0f};
  image.offset = {0.0f, 0.0f};
  image.size = {200.0f, 200.0f};
  image.color = {0.0f, 0.0f, 1.0f, 1.0f};
  for (const Quality level : {Quality::Low, Quality::Medium, Quality::High}) {
    SCOPED_TRACE(static_cast<int>(level));
    GraphicsQuality::setQuality(level);
    const RenderTest::Picture picture = frame("quality " + std::to_string(static_cast<int>(level)));
    const glm::ivec3 middle = picture.at(centre());
    EXPECT_GT(middle.r, 200);
    EXPECT_LT(middle.g + middle.b, 60);
    // Along a row through the gauge (top-left), blue gives way to the dark
    // ground at once: at most one pixel in between.
    int blue = 0, between = 0;
    for (int x = 0; x < windowSize().x; ++x) {
      const glm::ivec3 c = picture.at({static_cast<float>(x), 10.0f});
      if (c.b > 200 && c.r + c.g < 40)
        ++blue;
      else if (c.b > 60)
        ++between;
    }
    EXPECT_GT(blue, 10);
    EXPECT_LE(between, 1);
  }
}

// The HUD's map looks down from high above: night and fog must not blank it.
TEST_F(Lighting, AMapViewSeesTheGroundThroughNightAndFog) {
  RenderSettings::setFog(glm::vec3(0.9f), 0.02f);
  Camera& eye = *SceneObject::find("Camera")->get<Camera>();
  eye.transform().setLocalPosition({0.0f, 200.0f, 0.0f});
  eye.orthographic = true;
  eye.orthographicSize = 30.0f;
  eye.farPlane = 400.0f;
  const glm::ivec3 fogged = frame("a map camera in fog").at(centre());
  EXPECT_GT(brightness(fogged), 3 * 220) << "the fog hides the ground";
  eye.mapView = true;
  const glm::ivec3 map = frame("a map view in fog at night").at(centre());
  // The grey ground in daylight: bright, and no longer the fog's white.
  EXPECT_GT(brightness(map), 3 * 120);
  EXPECT_LT(brightness(map), 3 * 215);
  RenderSettings::setFog(glm::vec3(0.0f), 0.0f);
}
