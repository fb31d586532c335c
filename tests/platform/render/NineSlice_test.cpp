/*
 * Draws a nine-slice panel beside the same panel painted at full size and compares them pixel by
 * pixel. Each combination of window size and panel is a test of its own, and each is drawn twice,
 * in full and cut to 63 percent. The canvas converts both panels' rectangles to window pixels, and
 * the distance between them pairs up the pixels to compare.
 */
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "RenderScene_fixture.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteFactory.h"

using namespace platform;

namespace {

struct Panel {
  glm::ivec2 size;
  float radius, border;
};

// A nine-slice rounded rectangle looks as the same one painted at its full
// size: corners, border and middle, at the canvas's own scale and scaled.
class NineSlice : public RenderTest, public testing::WithParamInterface<std::tuple<glm::ivec2, Panel>> {
 protected:
  // Takes the window size from the test parameter, so the same panels are seen at two canvas
  // scales.
  glm::ivec2 windowSize() const override { return std::get<0>(GetParam()); }

  Image& place(const char* name, float x, const Panel& panel, std::shared_ptr<const Sprite> sprite) {
    Image& image = SceneObject::create(name).add<Image>();
    image.setAnchor({0.0f, 0.0f});
    image.pivot = {0.0f, 0.0f};
    image.offset = {x, 40.0f};
    image.size = glm::vec2(panel.size);
    image.sprite = std::move(sprite);
    return image;
  }
};

TEST_P(NineSlice, LooksAsThePanelPaintedWhole) {
  const Panel panel = std::get<1>(GetParam());
  constexpr glm::vec4 kFill{0.26f, 0.62f, 0.26f, 1.0f}, kEdge{0.8f, 0.7f, 0.35f, 1.0f};
  const auto sliced = SpriteFactory::slicedRoundedRect(panel.radius, kFill, panel.border, kEdge);
  EXPECT_GT(sliced->slice, 0);
  EXPECT_EQ(sliced->width, SpriteFactory::slicedSize(panel.radius));
  // The sliced sprite must stay under 16384 bytes whatever the panel, while the 400 by 300 panel
  // painted whole takes 480000.
  EXPECT_LT(sliced->rgba.size(), 64u * 64u * 4u);
  Image& whole =
      place("Whole", 40.0f, panel,
            SpriteFactory::roundedRect(panel.size.x, panel.size.y, panel.radius, kFill, panel.border, kEdge));
  // Leaves a gap of 40 between the two: a panel 400 wide covers 40 to 440, and the sliced one
  // starts at 480.
  Image& nine = place("Sliced", 80.0f + static_cast<float>(panel.size.x), panel, sliced);
  // Whole, then cut by a straight fill.
  for (const float shown : {1.0f, 0.63f}) {
    for (Image* image : {&whole, &nine}) {
      image->fillMethod = shown < 1.0f ? Image::Fill::Horizontal : Image::Fill::None;
      image->setFillAmount(shown);
    }
    const Picture picture =
        frame(fmt::format("nine-slice-{}x{}-{}-{}", windowSize().x, panel.size.x, panel.radius, shown));
    const Canvas& canvas = Engine::get().service<Canvas>();
    const glm::vec4 a = whole.canvasRect(), b = nine.canvasRect();
    const glm::vec2 shift = canvas.toWindow({b.x, b.y}) - canvas.toWindow({a.x, a.y});
    // canvasRect holds x, y, width and height, so the far corner is the sum of the two halves.
    const glm::vec2 from = canvas.toWindow({a.x, a.y}), to = canvas.toWindow({a.x + a.z, a.y + a.w});
    int worst = 0, green = 0;
    // Starts two pixels outside the panel and ends two beyond it, so a stray edge is noticed as
    // well.
    for (float y = from.y - 2.0f; y < to.y + 2.0f; y += 1.0f) {
      for (float x = from.x - 2.0f; x < to.x + 2.0f; x += 1.0f) {
        const glm::ivec3 p = picture.at({x, y}), q = picture.at(glm::vec2(x, y) + shift);
        worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        // Counts fill pixels of the whole panel. The fill is about 66 red and 158 green, which
        // passes; the edge colour has about 204 red and does not.
        green += p.g > 140 && p.r < 90;
      }
    }
    const float area = (to.x - from.x) * (to.y - from.y);
    // Two blank pictures would also match perfectly, so the fill has to cover more than half of
    // the shown area, and less than all of it to prove the cut took place.
    EXPECT_GT(green, area * shown * 0.5f) << "shown " << shown;
    EXPECT_LT(green, area * shown) << "shown " << shown;
    EXPECT_LE(worst, 2) << "shown " << shown;  // a step of rounding, no seam
  }
}

INSTANTIATE_TEST_SUITE_P(Panels, NineSlice,
                         testing::Combine(testing::Values(glm::ivec2(1280, 720), glm::ivec2(640, 360)),
                                          testing::Values(Panel{{320, 70}, 14.0f, 3.0f}, Panel{{210, 60}, 12.0f, 0.0f},
                                                          Panel{{400, 300}, 16.0f, 3.0f})),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // sizes are joined without other signs.
                           const Panel& panel = std::get<1>(info.param);
                           return fmt::format("window{}_panel{}x{}", std::get<0>(info.param).x, panel.size.x,
                                              panel.size.y);
                         });

}  // namespace
