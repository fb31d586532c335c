/*
 * Drives buttons with pointer input and compares the ordered log of press, release and click
 * events. The fixture's helper hooks three handlers onto a new button, and they append to one
 * shared list, so the order across several buttons can be checked too. Input is queued in window
 * coordinates and takes effect when a frame runs. The tests cover dragging, overlap, several
 * fingers, hiding, replay and the drawn look.
 */
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/core/InputTape.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

using namespace platform;

namespace {

class ButtonTest : public UiFixture {
 protected:
  // The handlers keep the name as a bare pointer, so pass a string literal or something that
  // outlives the button. The position is the button's centre: at {200, 200} the default size
  // covers 150 to 250 both ways.
  Button& button(const char* name, glm::vec2 at, glm::vec2 size = {100, 100}) {
    auto& b = element<Button>(name, at, size);
    b.onPress.push_back([this, name] { events.push_back(std::string(name) + ".press"); });
    b.onRelease.push_back([this, name] { events.push_back(std::string(name) + ".release"); });
    b.onClick.push_back([this, name] { events.push_back(std::string(name) + ".click"); });
    return b;
  }
  // Takes canvas points and converts them, since Input works in window coordinates. Down and up
  // fall in separate frames, so a tap uses two.
  void tap(int id, glm::vec2 canvasPoint) {
    Input::pointerDown(id, window(canvasPoint));
    frame();
    Input::pointerUp(id, window(canvasPoint));
    frame();
  }
  std::vector<std::string> events;
};

TEST_F(ButtonTest, ClickFiresOnReleaseOverTheButton) {
  Button& ok = button("ok", {200, 200});
  Input::pointerDown(1, window({200, 200}));
  frame();
  EXPECT_TRUE(ok.pressed());
  EXPECT_EQ(events, (std::vector<std::string>{"ok.press"}));
  // Lifted 10 points from where it went down, but still inside the button, so the click counts.
  Input::pointerUp(1, window({210, 190}));
  frame();
  EXPECT_FALSE(ok.pressed());
  EXPECT_EQ(events, (std::vector<std::string>{"ok.press", "ok.release", "ok.click"}));
}

// While a replay plays, the tape presses the game's buttons; a finger
// reaches only the watcher's own, which no tape records.
TEST_F(ButtonTest, DuringAReplayFingersReachOnlyTheWatchersButtons) {
  button("Pause", {200, 200});
  Button& leave = button("Leave", {500, 200});
  leave.taped = false;
  InputTape tape;
  // Ten steps outlast the four frames that the two taps below take, so the playback has not run
  // out when the second one lands.
  tape.frameSteps.assign(10, 1.0f / 60.0f);
  InputTape::startPlayback(tape);
  tap(1, {200, 200});
  EXPECT_TRUE(events.empty()) << "the game's button is the tape's";
  tap(1, {500, 200});
  EXPECT_EQ(events, (std::vector<std::string>{"Leave.press", "Leave.release", "Leave.click"}));
  InputTape::stop();
  InputTape::startRecording();
  tap(1, {500, 200});
  tap(1, {200, 200});
  const InputTape recorded = InputTape::stop();
  // The two entries are the press and the release of "Pause"; the tap on "Leave" just before it
  // adds none.
  ASSERT_EQ(recorded.buttons.size(), 2u) << "the watcher's button is never recorded";
  EXPECT_EQ(recorded.buttons[0].path, "Pause");
}

// The release still arrives after the finger has slid off, so a handler that started something on
// press gets its matching end. The click alone is dropped.
TEST_F(ButtonTest, ReleaseAwayFromTheButtonDoesNotClick) {
  button("ok", {200, 200});
  Input::pointerDown(1, window({200, 200}));
  frame();
  Input::pointerMove(1, window({600, 600}));
  frame();
  Input::pointerUp(1, window({600, 600}));
  frame();
  EXPECT_EQ(events, (std::vector<std::string>{"ok.press", "ok.release"}));
}

// Sliding a held finger onto a button doesn't press it: the press belongs to whatever lay under
// the finger when it went down.
TEST_F(ButtonTest, PressThatBeganElsewhereDoesNotClick) {
  button("ok", {200, 200});
  Input::pointerDown(1, window({600, 600}));
  frame();
  Input::pointerMove(1, window({200, 200}));
  frame();
  Input::pointerUp(1, window({200, 200}));
  frame();
  EXPECT_TRUE(events.empty());
}

// The release goes to "a", which was pressed, not to "b" under the finger. With no press of its
// own, "b" logs nothing.
TEST_F(ButtonTest, ReleaseOverAnotherButtonClicksNeither) {
  button("a", {200, 200});
  button("b", {500, 200});
  Input::pointerDown(1, window({200, 200}));
  frame();
  Input::pointerUp(1, window({500, 200}));
  frame();
  EXPECT_EQ(events, (std::vector<std::string>{"a.press", "a.release"}));
}

TEST_F(ButtonTest, TapWithinOneFrameStillClicks) {
  button("ok", {200, 200});
  Input::pointerDown(1, window({200, 200}));
  // Both changes are queued before the frame, so comparing only the pointer's state at frame ends
  // would miss the tap.
  Input::pointerUp(1, window({200, 200}));
  frame();
  EXPECT_EQ(events, (std::vector<std::string>{"ok.press", "ok.release", "ok.click"}));
}

TEST_F(ButtonTest, ButtonUnderABlockingPanelIsNotPressedThroughIt) {
  Button& under = button("under", {200, 200});
  // Created after the button and as large as the reference canvas, so it lies over the button.
  // Once it is hidden, the same tap gets through.
  auto& panel = element<Image>("panel", {640, 360}, {1280, 720});
  panel.blocksPointer = true;
  tap(1, {200, 200});
  EXPECT_FALSE(under.pressed());
  EXPECT_TRUE(events.empty());
  panel.object().setActive(false);
  tap(1, {200, 200});
  EXPECT_EQ(events, (std::vector<std::string>{"under.press", "under.release", "under.click"}));
}

TEST_F(ButtonTest, NonInteractableButtonBlocksButDoesNotPress) {
  Button& under = button("under", {200, 200});
  // Same place as "under" but created later, so it is on top. Turning it off must not open a way
  // to the button beneath.
  Button& off = button("off", {200, 200});
  off.interactable = false;
  tap(1, {200, 200});
  EXPECT_FALSE(off.pressed());
  EXPECT_FALSE(under.pressed());
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(off.tint(), off.disabledTint);
}

// Each press is tied to its pointer id, so lifting finger 2 ends "left" alone while finger 1 keeps
// "accelerate" down.
TEST_F(ButtonTest, TwoPointersHoldTwoButtonsAtOnce) {
  Button& accelerate = button("accelerate", {1100, 600});
  Button& left = button("left", {150, 600});
  Input::pointerDown(1, window({1100, 600}));
  frame();
  Input::pointerDown(2, window({150, 600}));
  frame();
  EXPECT_TRUE(accelerate.pressed());
  EXPECT_TRUE(left.pressed());
  Input::pointerUp(2, window({150, 600}));
  frame();
  EXPECT_TRUE(accelerate.pressed()) << "lifting one finger leaves the other's button held";
  EXPECT_FALSE(left.pressed());
  Input::pointerUp(1, window({1100, 600}));
  frame();
  EXPECT_FALSE(accelerate.pressed());
  EXPECT_EQ(events, (std::vector<std::string>{"accelerate.press", "left.press", "left.release", "left.click",
                                              "accelerate.release", "accelerate.click"}));
}

TEST_F(ButtonTest, HiddenButtonLetsGoOfItsPress) {
  Button& pedal = button("pedal", {1100, 600});
  Input::pointerDown(1, window({1100, 600}));
  frame();
  pedal.object().setActive(false);
  // No frame runs between hiding and this check: the press ends inside setActive, with a release
  // but no click.
  EXPECT_FALSE(pedal.pressed());
  EXPECT_EQ(events, (std::vector<std::string>{"pedal.press", "pedal.release"}));
  pedal.object().setActive(true);
  Input::pointerUp(1, window({1100, 600}));
  frame();
  EXPECT_EQ(events.size(), 2u) << "the finger lifted later does not release or click again";
}

// The icon takes the hit but is no button, so the press passes up to the button that holds it. The
// icon's centre is 40 points in from the button's corner at (300, 260), which gives (340, 300).
TEST_F(ButtonTest, BlockingIconPressesItsButton) {
  Button& buy = button("buy", {400, 300}, {200, 80});
  auto& icon = element<Image>("icon", {40, 40}, {40, 40}, &buy.object());
  icon.blocksPointer = true;
  const glm::vec2 onIcon = icon.pivotPoint();
  ASSERT_EQ(canvas->hit(onIcon), &icon);
  tap(1, onIcon);
  EXPECT_EQ(events, (std::vector<std::string>{"buy.press", "buy.release", "buy.click"}));
  EXPECT_EQ(canvas->pressedBy(1), nullptr);
}

TEST_F(ButtonTest, LookFollowsTheState) {
  Button& b = button("b", {200, 200});
  b.color = {1.0f, 0.5f, 0.0f, 1.0f};
  EXPECT_EQ(b.drawColor(), b.color * b.normalTint);
  // Pressed and released by direct calls, with no pointer or frame, so the colour must follow the
  // state as soon as it is read.
  b.press();
  EXPECT_EQ(b.drawColor(), b.color * b.pressedTint);
  b.release(false);
  b.interactable = false;
  EXPECT_EQ(b.drawColor(), b.color * b.disabledTint);
}

TEST_F(ButtonTest, ShineMovesInRealTimeEvenWhenPaused) {
  Button& b = button("b", {200, 200});
  b.shine = true;
  // With game time stopped, the phase must still advance by one real frame, 1/60 second divided by
  // the shine period.
  Time::setScale(0.0f);
  const float start = b.shinePhase();
  EXPECT_GE(start, 0.0f);
  frame();
  const float later = b.shinePhase();
  EXPECT_GT(later, start);
  EXPECT_NEAR(later - start, (1.0f / 60.0f) / Button::kShinePeriod, 1e-4f);
  // 200 frames are over three seconds; however often the phase has wrapped by then, it must stay
  // in the range from 0 up to but not including 1.
  for (int i = 0; i < 200; ++i) frame();
  EXPECT_GE(b.shinePhase(), 0.0f);
  EXPECT_LT(b.shinePhase(), 1.0f);
  // The time scale is static and would otherwise stay at zero after this test.
  Time::setScale(1.0f);
}

TEST_F(ButtonTest, HandlerMayHideItsOwnPanel) {
  auto& panel = element<Image>("panel", {640, 360}, {600, 400});
  auto& close = element<Button>("close", {300, 200}, {100, 50}, &panel.object());
  // The handler hides the button's own parent while the click is still being delivered, so the
  // button must cope with being deactivated in the middle of it.
  close.onClick.push_back([&] { panel.object().setActive(false); });
  tap(1, close.pivotPoint());
  EXPECT_FALSE(panel.object().activeInHierarchy());
  EXPECT_FALSE(close.pressed());
}

}  // namespace
