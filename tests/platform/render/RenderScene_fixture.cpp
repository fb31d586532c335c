/*
 * Opens a real window for a test, draws single frames in it and hands back their pixels. SetUp
 * clears the engine and input before opening the window, and TearDown undoes this in reverse. A
 * test builds its scene, often from daylight(), then calls frame(), whose result comes back
 * through a PNG on disk and can be read with Picture::at().
 */
#include "RenderScene_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#define STBI_ONLY_PNG
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"

glm::ivec3 RenderTest::Picture::at(glm::vec2 windowPixel) const {
  const int x = glm::clamp(static_cast<int>(windowPixel.x), 0, width - 1);
  const int y = glm::clamp(static_cast<int>(windowPixel.y), 0, height - 1);
  // Rows run from the top, three bytes to a pixel: in a 320 wide picture, pixel (10, 2) starts at
  // byte 1950.
  const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
  return {p[0], p[1], p[2]};
}

void RenderTest::SetUp() {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: window tests need a display (make test runs Xvfb)";
  platform::Engine::reset();
  platform::Input::reset();
  window = std::make_unique<platform::Window>();
  ASSERT_TRUE(window->open({windowSize().x, windowSize().y, false, false}));
  ASSERT_EQ(window->size(), windowSize());
  platform::Engine::get().service<platform::Canvas>();
  platform::Engine::get().service<platform::Renderer>();
}

void RenderTest::TearDown() {
  // The engine goes first, while the window it drew in still exists.
  platform::Engine::reset();
  window.reset();
}

// Render tests run side by side (ctest -j, other checkouts): each process
// keeps its frames apart, or one test reads back another's picture.
std::string RenderTest::pngPath(const std::string& name) const {
  return testing::TempDir() + "render-" + std::to_string(::getpid()) + "-" + name + ".png";
}

RenderTest::Picture RenderTest::frame(const std::string& name) {
  window->pollEvents();
  platform::Engine::get().frame(1.0f / 60.0f);
  platform::Input::endFrame();
  Picture picture;
  // Taken before present(), as OpenGL leaves the back buffer undefined after a swap.
  EXPECT_TRUE(window->screenshot(pngPath(name)));
  window->present();
  int channels = 0;
  // The last argument makes stb_image deliver RGB whatever the file holds, which the three bytes
  // per pixel in at() rely on.
  unsigned char* data = stbi_load(pngPath(name).c_str(), &picture.width, &picture.height, &channels, 3);
  EXPECT_NE(data, nullptr) << "screenshot " << name << " does not read back";
  if (data) {
    picture.rgb.assign(data, data + static_cast<std::size_t>(picture.width) * picture.height * 3);
    stbi_image_free(data);
  }
  // Kept for a look only when the test has failed by then.
  if (!HasFailure()) std::remove(pngPath(name).c_str());
  return picture;
}

RenderTest::Daylight RenderTest::daylight() {
  auto sky = std::make_shared<platform::Material>();
  sky->isSky = true;
  platform::RenderSettings::setSkybox(sky);
  platform::RenderSettings::setFog(glm::vec3(0.75f, 0.85f, 0.95f), 0.0f);
  platform::SceneObject& sun = platform::SceneObject::create("Sun");
  sun.transform().lookAt(kLight);
  platform::SceneObject& eye = platform::SceneObject::create("Main Camera");
  eye.transform().setLocalPosition({0.0f, 4.0f, 7.0f});
  // Needs the position set above, since the direction to the origin depends on it.
  eye.transform().lookAt({0.0f, 0.0f, 0.0f});
  return {&sun.add<platform::Light>(), &eye.add<platform::Camera>()};
}
