/*
 * Checks where canvas elements land, in what order they are drawn and which one a pointer hits.
 * The tests build elements on the fixture's canvas, change the window, the input or the elements,
 * and then ask for rectangles, hits or the draw list. Rectangles are x, y, width and height in
 * canvas points, with y growing downwards, and toWindow turns such points into pixels. Pointer
 * presses are followed by frame() before their effect is read, while a changed element or window
 * size shows in the next call.
 */
#include <algorithm>
#include <vector>

#include "UiFixture.h"
#include "platform/core/Application.h"
#include "platform/prefs/PlayerOptions.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

using CanvasTest = UiFixture;

// One window and one set of element fields, with the rectangle they must give. Anchors are
// fractions of the parent's rectangle, the pivot is a fraction of the element's own, and offset is
// the step from anchor to pivot. Where the two anchors differ, size is added to the span between
// them: -40 on a span of 1280 gives 1240.
struct Placement {
  glm::vec2 window;
  glm::vec2 anchorMin, anchorMax, pivot, offset, size;
  glm::vec4 rect;  // expected, canvas points
};

// 1024x768 is 4:3: the reference fits its width (scale 0.8) and the window
// reaches 120 canvas points above and below it.
const Placement kPlacements[] = {
    {{1280, 720}, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
    {{1024, 768}, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, -100, 100, 50}},
    {{1280, 720}, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 80}, {1070, 630, 200, 80}},
    {{1024, 768}, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 80}, {1070, 750, 200, 80}},
    {{1280, 720}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300}, {440, 210, 400, 300}},
    {{1024, 768}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300}, {440, 210, 400, 300}},
    {{1280, 720}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20, 1240, 680}},
    {{1024, 768}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, -100, 1240, 920}},
    {{1280, 720}, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100}, {0, 620, 1280, 100}},  // a bottom bar
    {{1024, 768}, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100}, {0, 740, 1280, 100}},
};

// At 1024x768 the root rectangle starts at y = -120 and ends at 840. An offset of 20 from the top
// therefore gives -100, and a box 80 high held 10 above the bottom starts at 840 - 10 - 80 = 750.
TEST_F(CanvasTest, AnchorsFollowTheWindowEdges) {
  for (const Placement& p : kPlacements) {
    Input::setWindowSize(p.window);
    auto& e = SceneObject::create("e").add<UiElement>();
    e.anchorMin = p.anchorMin;
    e.anchorMax = p.anchorMax;
    e.pivot = p.pivot;
    e.offset = p.offset;
    e.size = p.size;
    const glm::vec4 r = e.canvasRect();
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(r[i], p.rect[i], 1e-3f) << "window " << p.window.x << " component " << i;
    // The corners land inside the window on both shapes.
    const glm::vec2 low = canvas->toWindow({r.x, r.y});
    EXPECT_GE(low.x, -1e-3f);
    EXPECT_GE(low.y, -1e-3f);
    const glm::vec2 high = canvas->toWindow({r.x + r.z, r.y + r.w});
    // The slack is needed because some boxes end exactly on the edge. The bottom bar reaches 740 +
    // 100 = 840, which becomes (840 + 120) * 0.8 = 768 pixels, the full window height.
    EXPECT_LE(high.x, p.window.x + 1e-3f);
    EXPECT_LE(high.y, p.window.y + 1e-3f);
    // Each placement has its own element, so the old one is destroyed and a frame run before the
    // loop creates the next.
    e.object().destroy();
    frame();
  }
}

// The scale is the smaller of the two ratios of window to reference: 2560x720 gives min(2, 1) = 1,
// and 1024x768 gives min(0.8, 1.07) = 0.8.
TEST_F(CanvasTest, ScaleFitsTheReferenceAndMapsBothWays) {
  struct Case {
    glm::vec2 window;
    float scale;
  };
  for (const Case c :
       {Case{{1280, 720}, 1.0f}, Case{{1920, 1080}, 1.5f}, Case{{1024, 768}, 0.8f}, Case{{2560, 720}, 1.0f}}) {
    Input::setWindowSize(c.window);
    EXPECT_FLOAT_EQ(canvas->scale(), c.scale);
    // Spare room is split evenly between the two sides, so the middle of the reference stays in
    // the middle of the window. At 2560x720, point 640 lands on pixel 1280.
    const glm::vec2 centre = canvas->toWindow(Canvas::kReference * 0.5f);
    EXPECT_NEAR(centre.x, c.window.x * 0.5f, 1e-3f);
    EXPECT_NEAR(centre.y, c.window.y * 0.5f, 1e-3f);
    // The point is off centre, where the round trip only works if each mapping undoes both the
    // scale and the shift of the other.
    const glm::vec2 back = canvas->toCanvas(canvas->toWindow({100.0f, 50.0f}));
    EXPECT_NEAR(back.x, 100.0f, 1e-3f);
    EXPECT_NEAR(back.y, 50.0f, 1e-3f);
  }
}

TEST_F(CanvasTest, ChildrenArePlacedInTheirParentsRect) {
  // The element helper takes a centre and a size, so this panel spans 440 to 840 across and 260 to
  // 460 down. The child hangs from its top right corner, (840, 260).
  auto& panel = element<Image>("panel", {640, 360}, {400, 200});
  auto& child = SceneObject::create("child", &panel.object()).add<Image>();
  child.setAnchor({1.0f, 0.0f});
  child.pivot = {1.0f, 0.0f};
  child.offset = {-10.0f, 10.0f};
  child.size = {50.0f, 30.0f};
  const glm::vec4 r = child.canvasRect();
  // The pivot is the child's own top right corner, so 840 - 10 = 830 is its right edge and 780 its
  // left one.
  EXPECT_FLOAT_EQ(r.x, 840.0f - 10.0f - 50.0f);
  EXPECT_FLOAT_EQ(r.y, 260.0f + 10.0f);
  EXPECT_FLOAT_EQ(r.z, 50.0f);
  EXPECT_FLOAT_EQ(r.w, 30.0f);
}

// The squares span 50 to 150 and 70 to 170 both ways, so (120, 120) lies in both buttons and (60,
// 60) only in the lower one.
TEST_F(CanvasTest, TopmostBlockingElementWins) {
  auto& below = element<Button>("below", {100, 100}, {100, 100});
  auto& above = element<Button>("above", {120, 120}, {100, 100});
  auto& label = element<Text>("label", {120, 120}, {100, 100});  // takes no presses
  EXPECT_EQ(canvas->hit({120, 120}), &above);
  EXPECT_EQ(canvas->hit({60, 60}), &below);
  EXPECT_EQ(canvas->hit({400, 400}), nullptr);
  // An inactive object and a disabled element both drop out of the hit test, and the press falls
  // through to whatever lies beneath, or to nothing.
  above.object().setActive(false);
  EXPECT_EQ(canvas->hit({120, 120}), &below);
  below.setEnabled(false);
  EXPECT_EQ(canvas->hit({120, 120}), nullptr);
  (void)label;
}

// With a parent given, element counts the centre from the parent's top left corner. The panel
// starts at (440, 160), so first spans 590 to 690 across and 310 to 410 down, and second lies 20
// further both ways.
TEST_F(CanvasTest, ChildrenAreOverParentsAndLaterSiblingsOverEarlier) {
  auto& panel = element<Image>("panel", {640, 360}, {400, 400});
  // The panel has to take presses itself, because (450, 170) lies on it but on neither button.
  panel.blocksPointer = true;
  auto& first = element<Button>("first", {200, 200}, {100, 100}, &panel.object());
  auto& second = element<Button>("second", {220, 220}, {100, 100}, &panel.object());
  const glm::vec4 r = first.canvasRect();
  EXPECT_EQ(canvas->hit({r.x + 5, r.y + 5}), &first);
  EXPECT_EQ(canvas->hit({r.x + 50, r.y + 50}), &second);
  EXPECT_EQ(canvas->hit({450, 170}), &panel);
  // The list runs back to front, so among blocking elements under a point the last one listed is
  // the one hit.
  const std::vector<UiElement*> order = canvas->drawList();
  EXPECT_EQ(order, (std::vector<UiElement*>{&panel, &first, &second}));
}

// The ok button has no sort order of its own, yet it stays above hud, which is created later and
// covers the whole reference area: it moves with its root's 10.
TEST_F(CanvasTest, SortOrderLiftsAWholeRootPanel) {
  auto& dialog = element<Image>("dialog", {640, 360}, {400, 400});
  dialog.blocksPointer = true;
  dialog.sortOrder = 10;
  auto& ok = element<Button>("ok", {200, 200}, {100, 100}, &dialog.object());
  auto& hud = element<Button>("hud", {640, 360}, {1280, 720});
  EXPECT_EQ(canvas->hit({640, 360}), &ok);
  EXPECT_EQ(canvas->hit({460, 180}), &dialog);
  EXPECT_EQ(canvas->hit({50, 50}), &hud);
  EXPECT_EQ(canvas->drawList(), (std::vector<UiElement*>{&hud, &dialog, &ok}));
}

TEST_F(CanvasTest, ElementsUnderAPlainObjectAreRootElements) {
  // Scene builders group HUD under a plain "Canvas" object without an element.
  auto& group = SceneObject::create("Canvas");
  // Both buttons fill the same rectangle, so order alone decides the hit: first the later sibling,
  // then the higher sort order.
  auto& a = element<Button>("a", {100, 100}, {100, 100}, &group);
  auto& b = element<Button>("b", {100, 100}, {100, 100}, &group);
  EXPECT_EQ(canvas->hit({100, 100}), &b);
  a.sortOrder = 5;  // a is a root element: nothing above it carries an element
  EXPECT_EQ(canvas->hit({100, 100}), &a);
}

TEST_F(CanvasTest, TurnedElementIsHitWhereItIsDrawn) {
  auto& bar = element<Button>("bar", {640, 360}, {400, 40});
  EXPECT_EQ(canvas->hit({640, 500}), nullptr);
  // A quarter turn about the centre (640, 360) swaps the extents: the bar now covers 620 to 660
  // across and 160 to 560 down.
  bar.rotation = 90.0f;
  EXPECT_EQ(canvas->hit({640, 500}), &bar);
  EXPECT_EQ(canvas->hit({800, 360}), nullptr);
  auto& tip = element<Button>("tip", {390, 20}, {20, 40}, &bar.object());  // the right end, before the turn
  // A child turns with its parent. The tip's centre was 190 to the right of the bar's, at (830,
  // 360), and the turn carries it to 190 below, at (640, 550).
  EXPECT_EQ(canvas->hit({640, 550}), &tip);
}

TEST_F(CanvasTest, PressedByTellsWhichElementAHeldPointerWentDownOn) {
  auto& stick = element<Image>("stick", {200, 500}, {200, 200});
  stick.blocksPointer = true;
  // Two pointers go down before the same frame, one on the stick and one on empty canvas, so the
  // answer has to be kept for each pointer id.
  Input::pointerDown(3, window({200, 500}));
  Input::pointerDown(4, window({900, 100}));
  frame();
  EXPECT_EQ(canvas->pressedBy(3), &stick);
  EXPECT_EQ(canvas->pressedBy(4), nullptr);
  // The stick ends at x = 300, so a fresh hit test at the new position would not find it.
  Input::pointerMove(3, window({600, 100}));
  frame();
  EXPECT_EQ(canvas->pressedBy(3), &stick) << "a drag keeps what it went down on";
  Input::pointerUp(3, window({600, 100}));
  frame();
  EXPECT_EQ(canvas->pressedBy(3), nullptr);
}

}  // namespace

namespace {
bool drawn(const Canvas& canvas, const UiElement& element) {
  const auto list = canvas.drawList();
  return std::find(list.begin(), list.end(), &element) != list.end();
}
}  // namespace

// The steps run in order on one canvas, and each starts from the device the step before left in
// use. The knob has no touchOnly of its own and is hidden through its parent, while the pause
// button shows throughout.
TEST_F(CanvasTest, TouchOnlyControlsHideWhileKeysOrAPadAreInUseAndComeBackOnATouch) {
  auto& pedal = element<Button>("Pedal", {1100, 600}, {120, 190});
  pedal.touchOnly = true;
  auto& knob = element<Image>("Knob", {0, 0}, {40, 40}, &pedal.object());
  auto& pause = element<Button>("Pause", {60, 60}, {76, 76});
  EXPECT_TRUE(drawn(*canvas, pedal));

  // Lambdas that capture nothing convert to plain function pointers, which lets the table keep
  // each input beside its expected result.
  const struct {
    void (*input)();
    bool shown;
  } steps[] = {{[] { Input::setKey("W", true); }, false},
               {[] {
                  Input::pointerDown(1, {10.0f, 10.0f});
                },
                true},
               {[] { Input::setButton("a", true); }, false},
               {[] {
                  Input::pointerUp(1, {10.0f, 10.0f});
                },
                false},  // lifting a finger is no new touch
               {[] { Input::setAxis(GamepadAxis::LeftX, 0.1f); }, false},
               {[] {
                  Input::pointerDown(2, {10.0f, 10.0f});
                },
                true}};
  // The W key and the pad button are not let go between steps, so the newest input decides, not
  // what is still held.
  for (const auto& step : steps) {
    step.input();
    frame();
    EXPECT_EQ(drawn(*canvas, pedal), step.shown);
    EXPECT_EQ(drawn(*canvas, knob), step.shown);
    EXPECT_TRUE(drawn(*canvas, pause));
    EXPECT_TRUE(pedal.object().activeSelf());  // the panel states are left alone
  }
  // W is still down from the first step, and setting it again is enough to put keys back in use.
  Input::setKey("W", true);
  frame();
  EXPECT_EQ(canvas->hit({1100, 600}), nullptr);  // nor pressed while hidden
}

// A level on a machine without a touch screen puts them away although touch
// is the device in use; the first press anywhere brings them back and, on
// one of them, lands.
TEST_F(CanvasTest, PutAwayControlsComeBackWithTheFirstPressWhichLands) {
  auto& pedal = element<Button>("Pedal", {1100, 600}, {120, 190});
  pedal.touchOnly = true;
  int pressed = 0;
  pedal.onPress.push_back([&pressed] { ++pressed; });
  // With keys in use the pedal would be hidden anyway, and the checks below would say nothing
  // about hideTouchControls().
  ASSERT_EQ(Input::lastDevice(), InputDevice::Touch);
  Input::hideTouchControls();
  frame();
  EXPECT_FALSE(drawn(*canvas, pedal));
  EXPECT_EQ(canvas->hit({1100, 600}), nullptr);
  EXPECT_EQ(canvas->fingerHit({1100, 600}), &pedal) << "what a finger would press";
  EXPECT_FALSE(drawn(*canvas, pedal)) << "asking leaves them away";
  // One frame has to both bring the pedal back and deliver the press, otherwise the player's first
  // touch would be lost.
  Input::pointerDown(1, window({1100, 600}));
  frame();
  EXPECT_TRUE(drawn(*canvas, pedal));
  EXPECT_EQ(pressed, 1);
  Input::pointerUp(1, window({1100, 600}));
  frame();
  Input::setKey("W", true);
  frame();
  EXPECT_EQ(canvas->fingerHit({1100, 600}), &pedal) << "keys in use: a finger still reaches them";
}

// The list is kept between calls: every change made after a first look
// shows in the next one.
TEST_F(CanvasTest, DrawListFollowsEachChangeMadeSinceItWasLastAskedFor) {
  using Change = void (*)(Image & a, Image & b);
  // Each row pairs a change with the names expected after it. A child comes after its parent but
  // before the next root, hence a, c, b.
  const struct {
    const char* name;
    Change change;
    std::vector<const char*> expected;  // back to front
  } cases[] = {
      {"deactivated", [](Image& a, Image&) { a.object().setActive(false); }, {"b"}},
      {"disabled", [](Image& a, Image&) { a.setEnabled(false); }, {"b"}},
      {"a child added",
       [](Image& a, Image&) {
         element<Image>("c", {0, 0}, {9, 9}, &a.object());
       },
       {"a", "c", "b"}},
      {"moved under the other", [](Image& a, Image& b) { a.transform().setParent(&b.transform()); }, {"b", "a"}},
      {"lifted", [](Image& a, Image&) { a.sortOrder = 1; }, {"b", "a"}},
      {"made touch only", [](Image& a, Image&) { a.touchOnly = true; }, {"b"}},
  };
  for (const auto& c : cases) {
    Input::setKey("W", true);  // keys in use: touch-only elements are left out
    auto& a = element<Image>("a", {100, 100}, {50, 50});
    auto& b = element<Image>("b", {300, 100}, {50, 50});
    // This call fills the kept list before the change. Without it the next call would build the
    // list for the first time and could not return a stale one.
    ASSERT_EQ(canvas->drawList().size(), 2u) << c.name;
    c.change(a, b);
    // These pointers last only as long as the names they point into, so the comparison comes
    // before the objects are destroyed.
    std::vector<const char*> names;
    for (const UiElement* e : canvas->drawList()) names.push_back(e->object().name().c_str());
    ASSERT_EQ(names.size(), c.expected.size()) << c.name;
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_STREQ(names[i], c.expected[i]) << c.name;
    a.object().destroy();
    b.object().destroy();
    frame();
    EXPECT_TRUE(canvas->drawList().empty()) << c.name;
  }
}

namespace {

// The player's UI scale: smaller than the fit, with edge-anchored HUD still
// at the edges and centred panels still centred; never larger than the fit,
// which is the most the layouts have room for.
class CanvasUiScaleTest : public UiFixture {
 protected:
  // Headless mode goes on before the options are first touched and off after the last reset, so
  // the tests' saves all happen in that mode. TearDown mirrors this order, and its reset keeps one
  // test's scale out of the next.
  void SetUp() override {
    Application::setHeadless(true);
    PlayerOptions::reset();
    UiFixture::SetUp();
  }
  void TearDown() override {
    UiFixture::TearDown();
    PlayerOptions::reset();
    Application::setHeadless(false);
  }
  // Starts from default options and changes only the scale, so nothing from an earlier save in the
  // loop is carried along.
  static void useScale(float scale) {
    PlayerOptions o;
    o.uiScale = scale;
    PlayerOptions::save(o);
  }
};

// The result is the fit times the player's scale, capped at the fit. A 1024x768 window fits at
// 0.8, so 0.5 gives 0.4 while 1.25 stays at 0.8; at 3840x2160 the fit is 3, and 0.75 gives 2.25.
TEST_F(CanvasUiScaleTest, ScalesBelowTheFitAndNeverAbove) {
  auto& corner = SceneObject::create("Corner").add<Image>();
  corner.setAnchor({1.0f, 1.0f});
  corner.pivot = {1.0f, 1.0f};
  corner.size = {200.0f, 80.0f};
  auto& card = SceneObject::create("Card").add<Image>();
  card.size = {400.0f, 300.0f};

  struct Case {
    glm::vec2 window;
    float uiScale;
    float scale;  // canvas points to pixels
  };
  for (const Case c :
       {Case{{1280, 720}, 1.0f, 1.0f}, Case{{1280, 720}, 1.5f, 1.0f}, Case{{1024, 768}, 1.25f, 0.8f},
        Case{{1024, 768}, 0.5f, 0.4f}, Case{{3840, 2160}, 0.75f, 2.25f}, Case{{3840, 2160}, 3.0f, 3.0f}}) {
    SCOPED_TRACE(std::to_string(c.window.x) + " at " + std::to_string(c.uiScale));
    Input::setWindowSize(c.window);
    useScale(c.uiScale);
    frame();
    EXPECT_FLOAT_EQ(canvas->scale(), c.scale);
    const glm::vec4 hud = corner.canvasRect();
    // At scale 0.4 a 1024x768 window is 2560x1920 points, far larger than the reference. The
    // corner has to follow that larger area, not the reference's own edge.
    const glm::vec2 hudCorner = canvas->toWindow({hud.x + hud.z, hud.y + hud.w});
    EXPECT_NEAR(hudCorner.x, c.window.x, 1e-2f) << "still at the edge";
    EXPECT_NEAR(hudCorner.y, c.window.y, 1e-2f);
    // The HUD must really shrink on screen: 200 points take 80 pixels at scale 0.4.
    EXPECT_NEAR(hud.z * canvas->scale(), 200.0f * c.scale, 1e-2f);
    const glm::vec4 r = card.canvasRect();
    const glm::vec2 centre = canvas->toWindow({r.x + r.z * 0.5f, r.y + r.w * 0.5f});
    EXPECT_NEAR(centre.x, c.window.x * 0.5f, 1e-2f);
    EXPECT_NEAR(centre.y, c.window.y * 0.5f, 1e-2f);
  }
}

}  // namespace
