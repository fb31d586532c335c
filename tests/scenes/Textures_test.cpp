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

// A copy of a picture painted on demand, with its pixels.
platform::Sprite painted(const platform::Sprite& sprite) {
  platform::Sprite copy = sprite;
  copy.rgba = sprite.paint();
  return copy;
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
  const int size = platform::GraphicsQuality::current().surfaceSize;
  for (int i = 0; i <= static_cast<int>(Surface::Water); ++i) {
    SCOPED_TRACE(i);
    const auto sprite = Textures::of(static_cast<Surface>(i));
    ASSERT_NE(sprite, nullptr);
    ASSERT_EQ(sprite->width, size);
    ASSERT_EQ(sprite->height, size);
    EXPECT_TRUE(sprite->rgba.empty()) << "only the renderer's upload holds the pixels";
    const platform::Sprite picture = painted(*sprite);
    ASSERT_EQ(picture.rgba.size(), static_cast<std::size_t>(size) * size * 4);
    // Across the wrap the picture steps no more than between neighbours
    // inside it; a seam would step far more.
    const double wrap = columnStep(picture, size - 1, 0);
    const double inside = columnStep(picture, size / 2 - 1, size / 2);
    EXPECT_LT(wrap, inside * 2.0 + 12.0);
    // Not one flat colour.
    EXPECT_GT(columnStep(picture, 0, size / 3), 2.0);
    EXPECT_EQ(sprite->paint(), picture.rgba) << "painted anew, the same";
  }
}

TEST_F(TexturesTest, AFacadeHasDarkWindowsInALightWall) {
  ASSERT_NE(Textures::of(Surface::Facade), nullptr);
  const platform::Sprite facade = painted(*Textures::of(Surface::Facade));
  const int n = facade.width;
  const glm::ivec3 pane = texel(facade, n / 3, n * 45 / 100);  // row 0 is the floor line
  const glm::ivec3 wall = texel(facade, n / 20, n / 2);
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
