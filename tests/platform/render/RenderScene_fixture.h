#pragma once
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Window.h"

namespace platform {
class Camera;
class Light;
}  // namespace platform

// A real window and renderer under the test display (Xvfb in `make test`),
// with helpers to take a frame as a PNG and read its pixels back.
class RenderTest : public testing::Test {
 protected:
  struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    glm::ivec3 at(glm::vec2 windowPixel) const;  // origin top-left
  };

  void SetUp() override;
  virtual glm::ivec2 windowSize() const { return {320, 240}; }
  void TearDown() override;

  // Runs one frame, writes it to `name`.png in the test folder and reads it back.
  Picture frame(const std::string& name);
  std::string pngPath(const std::string& name) const;

  // A plain sky without fog, a sun shining along kLight and the main camera
  // 4 m up and 7 m back, looking at the origin.
  static constexpr glm::vec3 kLight{1.0f, -1.0f, 0.3f};
  struct Daylight {
    platform::Light* sun;
    platform::Camera* camera;
  };
  Daylight daylight();

  std::unique_ptr<platform::Window> window;
};
