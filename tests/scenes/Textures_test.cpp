#include <gtest/gtest.h>

#include <cstdlib>
#include <glm/glm.hpp>

#include "art/Surfaces.h"
#include "art/Textures.h"
#include "platform/core/Application.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/render/Material.h"
#include "platform/ui/Sprite.h"

namespace {
glm::ivec3 texel(const platform::Sprite& s, int x, int y) {
  const std::uint8_t* p = &s.rgba[(static_cast<std::size_t>(y) * s.width + x) * 4];
  return {p[0], p[1], p[2]};
}

// Mean colour step between column a and column b, over all rows.
double columnStep(const platform::Sprite& s, int a, int b) {
  double sum = 0.0;
  for (int y = 0; y < s.height; ++y) {
    const glm::ivec3 d = glm::abs(texel(s, a, y) - texel(s, b, y));
    sum += d.r + d.g + d.b;
  }
  return sum / s.height;
}

class TexturesTest : public testing::Test {
 protected:
  void SetUp() override { platform::Application::setHeadless(false); }
  void TearDown() override { platform::Application::setHeadless(true); }
};
}  // namespace

TEST_F(TexturesTest, EverySurfaceIsPaintedAtTheQualitysDetailAndTilesSeamlessly) {
  const int size = platform::GraphicsQuality::current().textureSize;
  for (int i = 0; i <= static_cast<int>(Surface::Water); ++i) {
    SCOPED_TRACE(i);
    const auto picture = Textures::of(static_cast<Surface>(i));
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->width, size);
    ASSERT_EQ(picture->height, size);
    ASSERT_EQ(picture->rgba.size(), static_cast<std::size_t>(size) * size * 4);
    // Across the wrap the picture steps no more than between neighbours
    // inside it; a seam would step far more.
    const double wrap = columnStep(*picture, size - 1, 0);
    const double inside = columnStep(*picture, size / 2 - 1, size / 2);
    EXPECT_LT(wrap, inside * 2.0 + 12.0);
    // Not one flat colour.
    EXPECT_GT(columnStep(*picture, 0, size / 3), 2.0);
  }
}

TEST_F(TexturesTest, AFacadeHasDarkWindowsInALightWall) {
  const auto facade = Textures::of(Surface::Facade);
  ASSERT_NE(facade, nullptr);
  const int n = facade->width;
  const glm::ivec3 pane = texel(*facade, n / 3, n * 45 / 100);  // row 0 is the floor line
  const glm::ivec3 wall = texel(*facade, n / 20, n / 2);
  EXPECT_LT(pane.r + pane.g + pane.b, (wall.r + wall.g + wall.b) / 2);
  EXPECT_GT(pane.b, pane.r);  // the glass shows the sky
}

TEST_F(TexturesTest, SurfacesShowTheirPictureProjectedInTheWorld) {
  const auto grass = Surfaces::get(Surface::Grass);
  EXPECT_EQ(grass->texture, Textures::of(Surface::Grass));
  EXPECT_TRUE(grass->worldProjected);
  EXPECT_EQ(grass->color, glm::vec4(1.0f));  // the picture carries the colour
  EXPECT_TRUE(Surfaces::get(Surface::Water)->transparent);
  EXPECT_TRUE(Surfaces::get(Surface::Facade)->plainTops);
}

TEST(TexturesHeadless, PaintNothing) {
  platform::Application::setHeadless(true);
  EXPECT_EQ(Textures::of(Surface::Asphalt), nullptr);
  EXPECT_EQ(Textures::road(), nullptr);
}
