#include <glm/gtc/matrix_transform.hpp>

#include "RenderScene_fixture.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"

using namespace platform;

namespace {
int brightness(glm::ivec3 c) { return c.r + c.g + c.b; }

// Only sky: a camera looking up towards where the light comes from.
class SkyRender : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    sky = std::make_shared<Material>();
    sky->isSky = true;
    RenderSettings::setSkybox(sky);
    RenderSettings::setFog(glm::vec3(0.0f), 0.0f);
    SceneObject& sun = SceneObject::create("Sun");
    sun.add<Light>();
    sun.transform().lookAt(-kTowardsLight);  // shines down along -kTowardsLight
    SceneObject& eye = SceneObject::create("Camera");
    eye.transform().lookAt(kTowardsLight);
    eye.add<Camera>().fieldOfView = 70.0f;
  }
  void TearDown() override {
    RenderSettings::setNight(false);
    RenderTest::TearDown();
  }

  // Pixels of the picture, over a grid that leaves out the middle (where the sun or moon is).
  template <class Count>
  int countAround(const Picture& picture, Count count) const {
    int n = 0;
    for (int y = 0; y < picture.height; y += 2) {
      for (int x = 0; x < picture.width; ++x) {
        if (std::abs(x - picture.width / 2) < 40 && std::abs(y - picture.height / 2) < 40) continue;
        if (count(picture.at({static_cast<float>(x), static_cast<float>(y)}))) ++n;
      }
    }
    return n;
  }

  static constexpr glm::vec3 kTowardsLight{0.0f, 0.6f, -0.8f};
  std::shared_ptr<Material> sky;
};
}  // namespace

TEST_F(SkyRender, ByDayTheSunShinesAmongClouds) {
  sky->skyClouds = 0.0f;
  const Picture clear = frame("clear sky");
  // Clouds are pale: more near-white pixels than in the clear sky. Their
  // picture is painted on a worker, so give it a few frames to arrive.
  const auto pale = [](glm::ivec3 c) { return c.r > 150 && c.b - c.r < 40; };
  sky->skyClouds = 0.8f;
  Picture cloudy = frame("cloudy sky");
  for (int i = 0; i < 100 && countAround(cloudy, pale) <= countAround(clear, pale) + 100; ++i)
    cloudy = frame("cloudy sky");
  const glm::vec2 middle = glm::vec2(windowSize()) * 0.5f;
  EXPECT_GT(brightness(clear.at(middle)), 700);  // the sun's disc
  EXPECT_GT(countAround(cloudy, pale), countAround(clear, pale) + 100);
}

TEST_F(SkyRender, AtNightTheMoonAndStarsShowInADarkSky) {
  sky->skyHorizon = {0.04f, 0.05f, 0.10f};
  sky->skyZenith = {0.01f, 0.01f, 0.04f};
  sky->skyClouds = 0.0f;
  RenderSettings::setNight(true);
  const Picture night = frame("night sky");
  const glm::vec2 middle = glm::vec2(windowSize()) * 0.5f;
  EXPECT_GT(brightness(night.at(middle)), 600);  // the moon, where the light comes from
  const int stars = countAround(night, [](glm::ivec3 c) { return c.r + c.g + c.b > 240; });
  const int dark = countAround(night, [](glm::ivec3 c) { return c.r + c.g + c.b < 90; });
  EXPECT_GT(stars, 3);
  EXPECT_GT(dark, stars * 20);  // a few points of light, not a bright sky
  // By day the same dark sky away from the sun has no points of light.
  RenderSettings::setNight(false);
  SceneObject::find("Camera")->transform().lookAt({0.0f, 0.6f, 0.8f});
  EXPECT_EQ(countAround(frame("the same sky by day"), [](glm::ivec3 c) { return c.r + c.g + c.b > 240; }), 0);
}
