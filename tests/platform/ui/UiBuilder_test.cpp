/*
 * Builds elements through UiBuilder on the fixture's 1280x720 canvas and compares the rectangles
 * they resolve to, and the look they take from a UiStyle, with values worked out by hand.
 * Placement tests share one table, which is read straight for left-to-right screens and reflected
 * for right-to-left ones. Tests that look inside a cached picture first call
 * SpriteCache::finishPainting, while comparing the pointers needs no such wait. The language in
 * force is shared state outside the fixture, so the test that changes it also changes it back.
 */
#include "platform/ui/UiBuilder.h"

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/core/Application.h"
#include "platform/ui/Catalogue.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteCache.h"
#include "platform/ui/SpriteFactory.h"

using namespace platform;

namespace {

class UiBuilderTest : public UiFixture {
 protected:
  // Sets no border, so its buttons are plain coloured shapes. The caption size is a step on the
  // button's height: 90 gives 30, and 60 gives 24.
  static UiStyle flat() {
    UiStyle style;
    style.rectCorner = 10.0f;
    style.captionColour = {0.1f, 0.1f, 0.1f, 1.0f};
    style.captionOutline = false;
    style.captionFontSize = [](glm::vec2 size, const std::string&) { return size.y > 70.0f ? 30.0f : 24.0f; };
    return style;
  }
  // A border makes buttons wear a painted picture. With no caption size function set, captions are
  // fitted to the button, inside an inset of 4 on each side.
  static UiStyle framed() {
    UiStyle style;
    style.buttonCorner = 14.0f;
    style.buttonBorder = 3.0f;
    style.captionName = "Caption";
    style.captionInset = 4.0f;
    return style;
  }
  // Compares x, y, width and height. The checks are not fatal, so a loop over cases goes on after
  // a miss, and the message names the element and component.
  static void expectRect(const UiElement& e, glm::vec4 expected) {
    const glm::vec4 r = e.canvasRect();
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(r[i], expected[i], 1e-3f) << e.object().name() << " component " << i;
  }
  Scene& scene() { return Engine::get().activeScene(); }
};

// The rect is x, y, width, height with y growing downwards, so a negative y offset lifts. Top
// right with {-20, 90} and 300x360: the right edge is at 1280 - 20 = 1260, so x is 960. Bottom
// with {0, -12} and 640x150: y is 720 - 12 - 150 = 558.
struct Placed {
  glm::vec2 anchor, offset, size;
  glm::vec4 rect;  // on the 1280x720 window, canvas points
};

// The anchor is also the pivot: offsets count from the edge or centre named.
const Placed kPlaced[] = {
    {Anchor::kTopLeft, {20, 30}, {100, 50}, {20, 30, 100, 50}},
    {Anchor::kTopRight, {-20, 90}, {300, 360}, {960, 90, 300, 360}},
    {Anchor::kBottom, {0, -12}, {640, 150}, {320, 558, 640, 150}},
    {Anchor::kBottomRight, {-30, -30}, {120, 190}, {1130, 500, 120, 190}},
    {Anchor::kCentre, {0, -40}, {320, 90}, {480, 275, 320, 90}},
    {Anchor::kLeft, {10, 0}, {50, 100}, {10, 310, 50, 100}},
};

TEST_F(UiBuilderTest, ElementsSitAtTheirAnchorMovedByTheirOffset) {
  UiBuilder ui(scene());
  for (const Placed& p : kPlaced) expectRect(ui.rect("r", nullptr, p.anchor, p.offset, p.size, glm::vec4(1)), p.rect);
}

TEST_F(UiBuilderTest, ChildrenArePlacedInTheirParentsRectangle) {
  UiBuilder ui(scene());
  Image& panel = ui.box("Panel", nullptr, Anchor::kTopRight, {-20, 90}, {300, 360}, glm::vec4(0.2f), true);
  Text& title = ui.text("Title", &panel.object(), "PASSENGERS", Anchor::kTop, {0, 12}, {280, 40}, 28.0f);
  // Centred along the panel's top edge: x is 960 + 150 - 140 = 970 and y is 90 + 12 = 102.
  expectRect(title, {970, 102, 280, 40});
  // A group covers its parent; a plain object has no rectangle, so its
  // children are placed in the panel.
  SceneObject& group = ui.group("Group", &panel.object());
  expectRect(*group.get<UiElement>(), {960, 90, 300, 360});
  SceneObject& plain = ui.object("Plain", &panel.object());
  EXPECT_EQ(plain.get<UiElement>(), nullptr);
  // Resolved against the panel, whose bottom left is (960, 450): x is 965 and y is 450 - 5 - 10 =
  // 435.
  expectRect(ui.rect("Inner", &plain, Anchor::kBottomLeft, {5, -5}, {10, 10}, glm::vec4(1)), {965, 435, 10, 10});
}

// A right-to-left screen is the left-to-right one in a mirror: each element
// across its parent, left-aligned text aligned right; only while the scope
// lives and only when the language in force is written so.
TEST_F(UiBuilderTest, RightToLeftScreensAreMirroredAcrossTheirParents) {
  Application::setDataDirectory(SD_SOURCE_DIR "/data");
  std::string error;
  ASSERT_TRUE(Catalogue::use("ar", error)) << error;
  UiBuilder ui(scene());
  {
    // Mirroring lasts as long as this object, hence the inner block: what is built after it is
    // placed normally though Arabic is still in force.
    const UiBuilder::RightToLeft mirrored(ui);
    for (const Placed& p : kPlaced) {
      const glm::vec4 r = p.rect;
      // Reflected across the canvas, with y and size kept: x 20 and width 100 become 1280 - 20 -
      // 100 = 1160.
      expectRect(ui.rect("r", nullptr, p.anchor, p.offset, p.size, glm::vec4(1)), {1280 - r.x - r.z, r.y, r.z, r.w});
    }
    Image& panel = ui.box("Panel", nullptr, Anchor::kTopRight, {-20, 90}, {300, 360}, glm::vec4(0.2f));
    Text& caption = ui.text("Caption", &panel.object(), "a", Anchor::kTopLeft, {10, 12}, {200, 40}, 28.0f);
    // The panel itself has moved to x 20, and the caption's 10 points now count from the panel's
    // right edge, giving 110. Reflection is within the parent, not across the screen.
    expectRect(caption, {20 + 300 - 10 - 200, 102, 200, 40});
    EXPECT_TRUE(caption.mirrored);
  }
  EXPECT_FALSE(ui.text("After", nullptr, "a", Anchor::kTopLeft, {0, 0}, {10, 10}, 20.0f).mirrored);
  expectRect(ui.rect("After", nullptr, Anchor::kTopLeft, {20, 30}, {100, 50}, glm::vec4(1)), {20, 30, 100, 50});
  // The scope object alone must not mirror when the language runs left to right. This also leaves
  // later tests in English.
  ASSERT_TRUE(Catalogue::use("en", error));
  const UiBuilder::RightToLeft english(ui);
  expectRect(ui.rect("English", nullptr, Anchor::kTopLeft, {20, 30}, {100, 50}, glm::vec4(1)), {20, 30, 100, 50});
}

TEST_F(UiBuilderTest, ShapesFollowTheStyle) {
  UiBuilder menu(scene(), flat());
  EXPECT_EQ(menu.rect("Card", nullptr, Anchor::kCentre, {}, {10, 10}, glm::vec4(1)).cornerRadius, 10.0f);
  const auto coin = SpriteFactory::coin(8);
  Image& picture = menu.picture("Coin", nullptr, Anchor::kCentre, {}, {8, 8}, coin, {1, 1, 0, 1});
  EXPECT_EQ(picture.sprite, coin);
  EXPECT_EQ(picture.cornerRadius, 0.0f);
  EXPECT_EQ(picture.color, glm::vec4(1, 1, 0, 1));

  UiStyle style;
  style.frameColour = {1, 0, 0, 1};
  UiBuilder hud(scene(), style);
  Image& plain = hud.box("Plain", nullptr, Anchor::kTop, {}, {40, 20}, glm::vec4(0.5f));
  Image& framed = hud.box("Framed", nullptr, Anchor::kTop, {}, {40, 20}, glm::vec4(0.5f), true);
  SpriteCache::finishPainting();
  ASSERT_TRUE(plain.sprite && framed.sprite);
  EXPECT_EQ(plain.sprite->width, 40);
  EXPECT_EQ(framed.sprite->height, 20);
  EXPECT_NE(plain.sprite, framed.sprite);
  // The fill colour is painted into the picture, so the element's own tint must stay white or the
  // colour would be applied twice.
  EXPECT_EQ(plain.color, glm::vec4(1.0f));
}

TEST_F(UiBuilderTest, LinesAreALineAndAHalfHigh) {
  UiBuilder ui(scene());
  Text& t = ui.line("Title", nullptr, "Settings", Anchor::kCentre, {0, -220}, 600.0f, 44.0f);
  EXPECT_EQ(t.text, "Settings");
  EXPECT_EQ(t.fontSize, 44.0f);
  // Height is 44 * 1.5 = 66, so y is 360 - 33 - 220 = 107.
  expectRect(t, {340, 107, 600, 66});
}

// One button and the caption expected on it; the style is a function so that each case builds its
// own.
struct Dressed {
  UiStyle (*style)();
  glm::vec2 size;
  const char* caption;
  const char* captionName;
  float fontSize;
  glm::vec4 captionRect;
};

TEST_F(UiBuilderTest, ButtonsWearTheStylesLookAndCaption) {
  // The long caption has 17 characters: 164 / (0.85 * 17) is about 11.3, below the 70 * 0.42 =
  // 29.4 its height would allow, so the width decides. Its rect loses 4 on each side: 180x70
  // becomes 172x62.
  const Dressed cases[] = {
      {flat, {320, 90}, "Start", "Label", 30.0f, {480, 315, 320, 90}},
      {flat, {280, 60}, "Watch video +500", "Label", 24.0f, {500, 330, 280, 60}},
      // Fitted: by the height, or narrower when the caption is long.
      {framed, {110, 52}, "HORN", "Caption", 52.0f * 0.42f, {589, 338, 102, 44}},
      {framed, {180, 70}, "WATCH VIDEO  50 L", "Caption", 164.0f / (0.85f * 17.0f), {554, 329, 172, 62}},
  };
  const glm::vec4 colour{0.2f, 0.6f, 0.2f, 1.0f};
  for (const Dressed& c : cases) {
    UiBuilder ui(scene(), c.style());
    Button& b = ui.button("B", nullptr, c.caption, Anchor::kCentre, {}, c.size, colour);
    SCOPED_TRACE(c.caption);
    // With a border the colours live in the sprite and the tint is white; without one there is no
    // sprite, and the element carries colour and corner itself.
    if (ui.style().buttonBorder > 0.0f) {
      SpriteCache::finishPainting();
      ASSERT_TRUE(b.sprite);
      // A framed picture for any size: nine-sliced, its corners the style's.
      EXPECT_GT(b.sprite->slice, 0);
      EXPECT_EQ(b.sprite->width, SpriteFactory::slicedSize(ui.style().buttonCorner));
      EXPECT_EQ(b.color, glm::vec4(1.0f));
    } else {
      EXPECT_FALSE(b.sprite);
      EXPECT_EQ(b.color, colour);
      EXPECT_EQ(b.cornerRadius, ui.style().buttonCorner);
    }
    SceneObject* label = b.object().child(c.captionName);
    ASSERT_NE(label, nullptr);
    const Text& t = *label->get<Text>();
    EXPECT_EQ(t.text, c.caption);
    EXPECT_TRUE(t.bold);
    EXPECT_EQ(t.color, ui.style().captionColour);
    EXPECT_EQ(t.outline, ui.style().captionOutline);
    EXPECT_NEAR(t.fontSize, c.fontSize, 1e-4f);
    expectRect(t, c.captionRect);
  }
}

TEST_F(UiBuilderTest, ButtonsCallTheirClickAndCaptionOnlyWhenGiven) {
  UiBuilder ui(scene());
  int clicks = 0;
  Button& ok = ui.button("OK", nullptr, "", Anchor::kCentre, {}, {100, 60}, glm::vec4(1), [&clicks] { ++clicks; });
  // An empty caption creates no child object at all, not an empty Text.
  EXPECT_TRUE(ok.object().transform().children().empty());
  EXPECT_TRUE(ok.focusable);
  // A press and its release together make one click. The callback holds a local by reference, so
  // the button must not be clicked after this test returns.
  ok.press();
  ok.release(true);
  EXPECT_EQ(clicks, 1);
  Button& quiet = ui.button("Quiet", nullptr, "Q", Anchor::kCentre, {}, {100, 60}, glm::vec4(1));
  EXPECT_TRUE(quiet.onClick.empty());
}

TEST_F(UiBuilderTest, LayersCoverTheScreenAndTakeMissedPresses) {
  UiBuilder ui(scene());
  Image& shade = ui.layer("Shade", nullptr, {0, 0, 0, 0.6f});
  EXPECT_TRUE(shade.blocksPointer);
  EXPECT_EQ(shade.color, glm::vec4(0, 0, 0, 0.6f));
  expectRect(shade, {0, 0, 1280, 720});
  // A point near the corner, with nothing else there, still finds the layer, so a press that
  // misses the controls stops here.
  EXPECT_EQ(canvas->hit({5, 5}), &shade);
}

TEST_F(UiBuilderTest, TheCacheHandsOutOnePicturePerShape) {
  // Size and colour both belong to the cache's key. The pointer is handed out before painting is
  // finished and stays the same; the pixels are read after finishPainting.
  const auto a = SpriteCache::star(24, {1, 1, 0, 1});
  EXPECT_EQ(SpriteCache::star(24, {1, 1, 0, 1}), a);
  EXPECT_NE(SpriteCache::star(24, {1, 0, 0, 1}), a);
  EXPECT_NE(SpriteCache::star(32, {1, 1, 0, 1}), a);
  SpriteCache::finishPainting();
  EXPECT_EQ(a->width, 24);
  EXPECT_EQ(a->rgba.size(), 24u * 24u * 4u);
}

}  // namespace
