/*
 * Runs a scene with a camera, a light, meshes, particles and UI through the engine's frames with
 * no Renderer service, and checks that the simulation still advances.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/motion/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace platform;

// Without a Renderer nothing touches GL: this process never makes a context,
// so any GL call from the frame would fail loudly (libepoxy aborts).
TEST(Headless, FramesOfAFullSceneRunWithoutAnyGl) {
  // The engine is one shared instance, so it is reset first; the frame count below is expected to
  // start from zero.
  Engine::reset();
  Engine::get().service<Canvas>();
  RenderSettings::setSkybox(std::make_shared<Material>());
  SceneObject::create("Camera").add<Camera>();
  SceneObject::create("Sun").add<Light>();
  auto look = std::make_shared<Material>();
  for (int i = 0; i < 50; ++i) {
    auto& renderer = SceneObject::create("Box").add<MeshRenderer>();
    renderer.mesh = Mesh::box(glm::vec3(1.0f));
    renderer.material = look;
  }
  auto& smoke = SceneObject::create("Smoke").add<ParticleSystem>();
  smoke.burst = 20;
  smoke.play();
  SceneObject::create("Gauge").add<Image>().setFillAmount(0.5f);
  SceneObject::create("Label").add<Text>().text = "Headless";

  // Thirty steps of 1/60 s make half a second of simulated time.
  for (int i = 0; i < 30; ++i) Engine::get().frame(1.0f / 60.0f);
  EXPECT_EQ(Time::frameCount(), 30u);
  EXPECT_FALSE(smoke.particles().empty());
  // Proves that none of the components or frames above brought a Renderer into being on demand.
  EXPECT_EQ(Engine::get().findService<Renderer>(), nullptr);
  Engine::reset();
  // The skybox was set through a static call, so it is cleared separately and not left for later
  // tests.
  RenderSettings::setSkybox(nullptr);
}
