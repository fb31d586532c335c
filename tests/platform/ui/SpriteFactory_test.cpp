/*
 * Paints pictures with SpriteFactory and judges them by their raw RGBA bytes, chiefly the alpha.
 * One helper reads a pixel and another averages a rectangle, so a shape is stated as more or less
 * ink in a region and no stored image is needed. A shared table of icons feeds both the coverage
 * test and the headless one. Headless mode is a program-wide setting, and tests that read pixels
 * need it off.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Application.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteFactory.h"

using namespace platform;

namespace {

// Four bytes per pixel, rows from the top, alpha last: (32, 32) in a 64 wide sprite is byte (32 *
// 64 + 32) * 4 + 3 = 8323. Nothing checks the range, so the point must lie inside and the sprite
// must have pixels.
int alphaAt(const Sprite& s, int x, int y) { return s.rgba[(static_cast<std::size_t>(y) * s.width + x) * 4 + 3]; }

// Mean alpha from 0 to 1; x1 and y1 are exclusive, and an empty rectangle would divide by zero.
double coverage(const Sprite& s, int x0, int y0, int x1, int y1) {
  double sum = 0.0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) sum += alphaAt(s, x, y) / 255.0;
  }
  return sum / ((x1 - x0) * (y1 - y0));
}

const glm::vec4 kWhite{1.0f};

// Holds a function, not a sprite, so painting waits for the test's call; the headless test relies
// on this to set its mode first.
struct Made {
  const char* name;
  std::function<std::shared_ptr<const Sprite>()> make;
};

const Made kIcons[] = {
    {"arrow", [] { return SpriteFactory::arrow(64, kWhite); }},
    {"check", [] { return SpriteFactory::checkMark(64, kWhite); }},
    {"cross", [] { return SpriteFactory::cross(64, kWhite); }},
    {"lock", [] { return SpriteFactory::lock(64, kWhite); }},
    {"coin", [] { return SpriteFactory::coin(64); }},
    {"pump", [] { return SpriteFactory::fuelPump(64, kWhite); }},
    {"star", [] { return SpriteFactory::star(64, kWhite); }},
    {"portrait",
     [] {
       return SpriteFactory::portrait(64, {0.2f, 0.4f, 0.8f, 1.0f}, kWhite, {0.8f, 0.6f, 0.45f, 1.0f});
     }},
    {"ring", [] { return SpriteFactory::ring(64, 6.0f, kWhite); }},
    {"app icon", [] { return SpriteFactory::appIcon(64); }},
};

TEST(SpriteFactory, IconsAreSizedAndPartlyCovered) {
  for (const Made& m : kIcons) {
    const auto s = m.make();
    ASSERT_NE(s, nullptr) << m.name;
    EXPECT_EQ(s->width, 64) << m.name;
    EXPECT_EQ(s->height, 64) << m.name;
    ASSERT_EQ(s->rgba.size(), 64u * 64u * 4u) << m.name;
    const double c = coverage(*s, 0, 0, 64, 64);
    EXPECT_GT(c, 0.05) << m.name;
    EXPECT_LT(c, 0.95) << m.name;
    EXPECT_EQ(alphaAt(*s, 0, 0), 0) << m.name << ": the corner is clear";
  }
}

TEST(SpriteFactory, HeadlessPicturesKeepTheirSizeButPaintNoPixels) {
  Application::setHeadless(true);
  std::vector<std::shared_ptr<const Sprite>> made;
  for (const Made& m : kIcons) made.push_back(m.make());
  made.push_back(SpriteFactory::gradient(16, 48, kWhite, kWhite));
  made.push_back(SpriteFactory::roundedRect(80, 30, 6.0f, kWhite, 2.0f, kWhite));
  // Switched back before the checks, as later tests read pixels.
  Application::setHeadless(false);
  for (const auto& sprite : made) {
    EXPECT_GT(sprite->width, 0) << sprite->name;
    EXPECT_GT(sprite->height, 0) << sprite->name;
    EXPECT_TRUE(sprite->rgba.empty()) << sprite->name;
  }
  EXPECT_EQ(made.back()->width, 80);
  EXPECT_EQ(made.back()->height, 30);
}

// The installed icons and the window's are painted at sizes from 16 to 512:
// each shows the opaque tile with the bus across its middle.
TEST(SpriteFactory, AppIconReadsAtEverySize) {
  for (int size : {16, 64, 512}) {
    const auto s = SpriteFactory::appIcon(size);
    ASSERT_EQ(s->width, size);
    // The row is truncated to a whole number before it is multiplied by the width, or the column
    // would shift. At 64: row 33, column 21, byte (33 * 64 + 21) * 4 = 8532.
    const std::size_t centre = (static_cast<std::size_t>(size) * 53 / 100 * size + size / 3) * 4;
    EXPECT_EQ(s->rgba[centre + 3], 255) << size;
    EXPECT_GT(s->rgba[centre], 200) << size << ": the bus's sand body";
    EXPECT_LT(s->rgba[centre + 2], 120) << size;
    EXPECT_EQ(alphaAt(*s, 0, 0), 0) << size;
  }
}

TEST(SpriteFactory, EdgesAreSmooth) {
  const auto s = SpriteFactory::circle(64, kWhite);
  EXPECT_EQ(alphaAt(*s, 32, 32), 255);
  EXPECT_EQ(alphaAt(*s, 0, 0), 0);
  // Walking from the left edge to the centre crosses the rim once; a hard edge would jump from 0
  // to 255 with nothing between.
  bool partial = false;
  for (int x = 0; x < 32; ++x) partial |= alphaAt(*s, x, 32) > 0 && alphaAt(*s, x, 32) < 255;
  EXPECT_TRUE(partial);
}

TEST(SpriteFactory, ArrowPointsUp) {
  const auto s = SpriteFactory::arrow(64, kWhite);
  // The head's wide part lies above the middle; below it only the shaft.
  EXPECT_GT(coverage(*s, 0, 26, 64, 32), coverage(*s, 0, 48, 64, 54));
  EXPECT_GT(coverage(*s, 28, 8, 36, 14), 0.5);
  EXPECT_LT(coverage(*s, 0, 8, 16, 14), 0.01);
}

TEST(SpriteFactory, RoundedRectHasRoundCornersAndItsBorder) {
  const glm::vec4 fill(0.0f, 0.0f, 1.0f, 1.0f), border(1.0f, 0.0f, 0.0f, 1.0f);
  const auto s = SpriteFactory::roundedRect(100, 40, 12.0f, fill, 3.0f, border);
  EXPECT_EQ(s->width, 100);
  EXPECT_EQ(s->height, 40);
  EXPECT_EQ(alphaAt(*s, 0, 0), 0);
  EXPECT_EQ(alphaAt(*s, 50, 20), 255);
  auto red = [&](int x, int y) { return s->rgba[(static_cast<std::size_t>(y) * s->width + x) * 4]; };
  EXPECT_EQ(red(50, 20), 0);
  // Row 1 lies within the 3 pixel border, and the fill has no red, so red alone tells them apart.
  EXPECT_EQ(red(50, 1), 255);
}

TEST(SpriteFactory, GradientRunsTopToBottom) {
  const auto s = SpriteFactory::gradient(4, 32, {1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f});
  EXPECT_EQ(s->rgba[0], 255);
  EXPECT_EQ(s->rgba[(31u * 4u) * 4u], 0);
}

}  // namespace

TEST(SpriteFactory, EveryPixelOfARingHasItsExactCoverage) {
  // Odd sizes leave part blocks at the edges; the ring has edges inside and out.
  for (const int size : {200, 77}) {
    SCOPED_TRACE(size);
    const float thickness = size * 0.2f;
    const auto s = SpriteFactory::ring(size, thickness, kWhite);
    const float mid = size * 0.5f, radius = mid - thickness * 0.5f;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        // Signed distance from the pixel's centre to the band, negative inside it. At size 200 the
        // band runs from radius 60 to 100: pixel (0, 100) is 99.50 from the middle, so d is about
        // -0.50 and the expected alpha 255.
        const float d = std::abs(std::hypot(x + 0.5f - mid, y + 0.5f - mid) - radius) - thickness * 0.5f;
        const int expected = static_cast<int>(std::clamp(0.5f - d, 0.0f, 1.0f) * 255.0f + 0.5f);
        ASSERT_NEAR(alphaAt(*s, x, y), expected, 1) << "at " << x << ", " << y;
      }
    }
  }
}
