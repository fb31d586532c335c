/*
 * Checks that an Image keeps its fill amount between 0 and 1, and that straight fills cut the
 * drawn rectangle and its uv alike. Each test puts one Image on the fixture's canvas, sets the
 * amount and reads back the result.
 */
#include <limits>

#include "UiFixture.h"
#include "platform/ui/Image.h"

using namespace platform;

namespace {

using ImageTest = UiFixture;

TEST_F(ImageTest, FillAmountIsClamped) {
  struct Case {
    float given, kept;
  };
  Image& image = element<Image>("gauge", {200, 200}, {100, 100});
  // NaN fails every ordered comparison, so a plain clamp would let it through; it must come out as
  // 0.
  for (const Case c :
       {Case{0.25f, 0.25f}, Case{-1.0f, 0.0f}, Case{1.5f, 1.0f}, Case{0.0f, 0.0f}, Case{1.0f, 1.0f},
        Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}, Case{std::numeric_limits<float>::infinity(), 1.0f}}) {
    image.setFillAmount(c.given);
    EXPECT_EQ(image.fillAmount(), c.kept) << c.given;
  }
}

TEST_F(ImageTest, StraightFillsShowTheFilledPart) {
  struct Case {
    Image::Fill fill;
    glm::vec4 rect, uv;
  };
  // The element spans 100..300 across and 150..250 down; filled a quarter.
  const Case cases[] = {
      {Image::Fill::None, {100, 150, 200, 100}, {0, 0, 1, 1}},
      {Image::Fill::Horizontal, {100, 150, 50, 100}, {0, 0, 0.25f, 1}},
      {Image::Fill::Vertical, {100, 225, 200, 25}, {0, 0.75f, 1, 1}},
      {Image::Fill::Radial, {100, 150, 200, 100}, {0, 0, 1, 1}},
  };
  Image& image = element<Image>("gauge", {200, 200}, {200, 100});
  // Horizontally a quarter keeps 200 * 0.25 = 50 from the left. Vertically it keeps 25 from the
  // bottom, so the top moves to 250 - 25 = 225 and the uv starts at 0.75.
  image.setFillAmount(0.25f);
  for (const Case& c : cases) {
    image.fillMethod = c.fill;
    const Image::Visible v = image.visiblePart();
    for (int i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(v.rect[i], c.rect[i]) << static_cast<int>(c.fill) << " rect " << i;
      EXPECT_FLOAT_EQ(v.uv[i], c.uv[i]) << static_cast<int>(c.fill) << " uv " << i;
    }
  }
  image.fillMethod = Image::Fill::Radial;
  EXPECT_FLOAT_EQ(image.radialDegrees(), 90.0f);
}

}  // namespace
