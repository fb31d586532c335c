// The gameplay scene drawn in a real window (Xvfb under `make test`): the
// world is lit and coloured, and the HUD is drawn over it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#define STBI_ONLY_PNG
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "gameplay/PlayerPrefsHandler.h"
#include "platform/app/Window.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "scenes/GamePlayScene.h"

namespace {
// A screenshot as tightly packed rows of three bytes per pixel, without padding.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  // Takes fractions of the picture from 0 to 1, so the checks do not depend on its size; width - 1
  // makes 1.0 the last pixel and not one past it. In a 640 by 360 picture (0.85, 0.95) is pixel
  // (543, 341), byte (341 x 640 + 543) x 3 = 656349.
  glm::ivec3 at(float fx, float fy) const {
    const int x = static_cast<int>(fx * static_cast<float>(width - 1));
    const int y = static_cast<int>(fy * static_cast<float>(height - 1));
    const unsigned char* p =
        &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3];
    return {p[0], p[1], p[2]};
  }
};

// The parameter is the game mode: 0 for the city, 1 for off-road.
class GamePlayPicture : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    // Skipping leaves before the window is made. TearDown still runs then, and resetting the empty
    // pointer does nothing.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: window tests need a display (make test runs Xvfb)";
    platform::Engine::reset();
    platform::Input::reset();
    platform::Log::setSink([](const std::string&) {});
    platform::PreferenceStore::openInMemory();
    platform::Application::setDataDirectory(std::string(SD_SOURCE_DIR) + "/data");
    window = std::make_unique<platform::Window>();
    ASSERT_TRUE(window->open({640, 360, false, false}));
    platform::Input::setWindowSize({640.0f, 360.0f});
    platform::Engine::get().service<platform::Canvas>();
    platform::Engine::get().service<platform::Renderer>();
  }
  void TearDown() override {
    // The engine goes first, so that what its services hold is let go while the window is still
    // open.
    platform::Engine::reset();
    window.reset();
    platform::Log::setSink({});
    platform::PreferenceStore::close();
  }

  Picture shoot(int frames) {
    const std::string png =
        testing::TempDir() + "gameplay-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()) + ".png";
    for (int i = 0; i < frames; ++i) {
      window->pollEvents();
      platform::Engine::get().frame(1.0f / 60.0f);
      platform::Input::endFrame();
      // The last frame is held back until the screenshot is taken: of 10 frames, nine are
      // presented here and the tenth after the capture.
      if (i + 1 < frames) window->present();
    }
    Picture picture;
    EXPECT_TRUE(window->screenshot(png));
    window->present();
    int channels = 0;
    // The final 3 makes stb convert to three bytes per pixel whatever the file holds, which is why
    // the size below uses 3 and not channels.
    unsigned char* data = stbi_load(png.c_str(), &picture.width, &picture.height, &channels, 3);
    EXPECT_NE(data, nullptr);
    if (data) {
      picture.rgb.assign(data, data + static_cast<std::size_t>(picture.width * picture.height * 3));
      stbi_image_free(data);
    }
    // The file stays on disk if a check has failed by now.
    if (!HasFailure()) std::remove(png.c_str());
    return picture;
  }

  std::unique_ptr<platform::Window> window;
};

TEST_P(GamePlayPicture, WorldIsColouredAndTheHudDrawnOverIt) {
  const int mode = GetParam();
  PlayerPrefsHandler::SelectedMode(mode);
  PlayerPrefsHandler::SelectedLevel(0);
  PlayerPrefsHandler::VehicleSelected(0);
  platform::Engine& engine = platform::Engine::get();
  engine.registerScene("GamePlay 2", gamePlayScene());
  engine.loadScene("GamePlay 2");
  engine.applySceneSwitch();
  const Picture picture = shoot(10);
  ASSERT_EQ(picture.width, 640);

  // Many colours: sky, buildings or hills, road, ground, HUD.
  std::set<int> colours;
  // Steps 97 pixels at a time, about 2,400 samples of the 230,400, which is plenty for counting
  // colours.
  for (std::size_t i = 0; i + 2 < picture.rgb.size(); i += 3 * 97) {
    // Keeps the top five bits of each channel, so near-equal shades count as one: (200, 100, 50)
    // becomes 25, 12, 6 and packs to 25990.
    colours.insert((picture.rgb[i] >> 3) << 10 | (picture.rgb[i + 1] >> 3) << 5 | (picture.rgb[i + 2] >> 3));
  }
  EXPECT_GT(colours.size(), 60u);
  // The ground at the bottom right: grass in the city, sand off-road.
  const glm::ivec3 ground = picture.at(0.85f, 0.95f);
  if (mode == 0) {
    EXPECT_GT(ground.g, ground.b) << ground.r << "," << ground.g << "," << ground.b;
  } else {
    EXPECT_GT(ground.r, ground.b + 30) << ground.r << "," << ground.g << "," << ground.b;
  }
  // The pause button's grey face, top left.
  const glm::ivec3 pause = picture.at(0.022f, 0.05f);
  // Grey is taken as red close to green; the limits on red rule out both black and white.
  EXPECT_NEAR(pause.r, pause.g, 24);
  EXPECT_GT(pause.r, 50);
  EXPECT_LT(pause.r, 160);
}

INSTANTIATE_TEST_SUITE_P(Modes, GamePlayPicture, testing::Values(0, 1));
}  // namespace
