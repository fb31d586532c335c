/*
 * Drives the focus with keys, pad buttons and the stick, one frame at a time, and checks which
 * button holds it and what gets clicked. The fixture builds full-size panels with buttons in them,
 * and each of those buttons adds its name to a shared list when clicked, so the list shows both
 * the order and the number of clicks. Input only takes effect in frame(), so a test sets a key or
 * an axis, runs a frame and then reads the focus. A panel likewise needs a frame after it is shown
 * before it has its focus.
 */
#include "platform/ui/FocusNavigator.h"

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/core/InputTape.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusPanel.h"

using namespace platform;

namespace {

// The navigator is a service of the engine, so it is fetched after the base fixture's SetUp has
// run.
class FocusNavigatorTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    navigator = &Engine::get().service<FocusNavigator>();
  }

  // The element is stretched over its whole parent, so button positions inside a panel count from
  // the parent's top left corner. The FocusPanel sits on the same object as the element, which
  // lets a test reach the element through the panel.
  FocusPanel& panel(const char* name, int sortOrder = 0) {
    auto& o = SceneObject::create(name);
    auto& area = o.add<UiElement>();
    area.stretch();
    area.sortOrder = sortOrder;
    return o.add<FocusPanel>();
  }
  Button& button(FocusPanel& in, const char* name, glm::vec2 at) {
    auto& b = element<Button>(name, at, {100, 60}, &in.object());
    // The handler keeps the pointer and not a copy of the text, so name has to outlive the button;
    // the callers pass string literals.
    b.onClick.push_back([this, name] { clicks.push_back(name); });
    return b;
  }
  // Holds a key for a frame and lets go, as the script's `key` does.
  void key(const char* name) {
    // Two frames are needed: the first sees the key go down, which moves the focus, and the second
    // sees it let go, which is when a click happens.
    Input::setKey(name, true);
    frame();
    Input::setKey(name, false);
    frame();
  }
  std::string focused() const { return navigator->focused() ? navigator->focused()->object().name() : "nothing"; }

  FocusNavigator* navigator = nullptr;
  std::vector<std::string> clicks;
};

// While a replay plays the keys are the watcher's: no focus, no press,
// no shortcut; once it ends the panel has its focus again.
TEST_F(FocusNavigatorTest, NoFocusOrPressWhileAReplayPlays) {
  FocusPanel& menu = panel("Menu");
  Button& play = button(menu, "Play", {600, 500});
  menu.mainButton = &play;
  key("Down");
  EXPECT_EQ(focused(), "Play");
  InputTape::startPlayback(InputTape{});
  key("Down");
  EXPECT_EQ(focused(), "nothing");
  key("Return");
  InputTape::stop();
  EXPECT_TRUE(clicks.empty());
  key("Down");
  EXPECT_EQ(focused(), "Play");
}

// TopRight is created first, yet TopLeft gets the focus, so position counts and not the order of
// creation.
TEST_F(FocusNavigatorTest, APanelOpensOnItsMainButtonElseOnTheFirstInReadingOrder) {
  FocusPanel& menu = panel("Menu");
  button(menu, "TopRight", {900, 100});
  button(menu, "TopLeft", {300, 100});
  Button& play = button(menu, "Play", {600, 500});
  menu.mainButton = &play;
  frame();
  EXPECT_EQ(focused(), "Play");

  // Hiding and showing the menu makes it open anew, this time with its main button inactive, so
  // the fallback has to choose.
  menu.object().setActive(false);
  play.object().setActive(false);
  menu.object().setActive(true);
  frame();
  EXPECT_EQ(focused(), "TopLeft");
}

struct MoveCase {
  const char* from;
  const char* key;
  const char* to;
};

// Each case starts in a fresh fixture, so one move cannot affect where the next one starts.
class FocusMoves : public FocusNavigatorTest, public testing::WithParamInterface<MoveCase> {};

// A     B     C
//          D
// E           F
TEST_P(FocusMoves, ArrowsGoToTheNearestButtonThatWay) {
  FocusPanel& grid = panel("Grid");
  const std::pair<const char*, glm::vec2> places[] = {{"A", {200, 100}}, {"B", {600, 100}}, {"C", {1000, 100}},
                                                      {"D", {700, 300}}, {"E", {200, 500}}, {"F", {1000, 500}}};
  for (const auto& [name, at] : places) {
    Button& b = button(grid, name, at);
    // Making the starting button the main one puts the focus on it when the panel opens, without
    // any key press.
    if (std::string(name) == GetParam().from) grid.mainButton = &b;
  }
  frame();
  key(GetParam().key);
  EXPECT_EQ(focused(), GetParam().to);
}

// Both the distance ahead and the drift to the side count. From E, Right passes over D, 500 ahead
// but 200 off the line, for F, 800 straight ahead. From F, Left takes D, only 300 ahead with the
// same drift, before E at 800. At an edge the focus stays put and does not wrap, as with C and
// Right.
INSTANTIATE_TEST_SUITE_P(Grid, FocusMoves,
                         testing::Values(MoveCase{"A", "Right", "B"}, MoveCase{"B", "Right", "C"},
                                         MoveCase{"C", "Right", "C"}, MoveCase{"A", "Down", "E"},
                                         MoveCase{"B", "Down", "D"}, MoveCase{"D", "Down", "F"},
                                         MoveCase{"D", "Up", "B"}, MoveCase{"E", "Up", "A"},
                                         MoveCase{"E", "Right", "F"}, MoveCase{"F", "Left", "D"},
                                         MoveCase{"A", "Left", "A"}, MoveCase{"C", "Down", "F"}));

// The cover spans 700 to 900 across, so it lies over the button at 800 but leaves Last, which
// starts at 950, free. The other two are left out by their own flags, so Right from First has to
// pass three buttons.
TEST_F(FocusNavigatorTest, CoveredLockedAndUnfocusableButtonsAreNeverFocused) {
  FocusPanel& menu = panel("Menu");
  Button& first = button(menu, "First", {200, 100});
  button(menu, "Locked", {400, 100}).interactable = false;
  button(menu, "TouchArea", {600, 100}).focusable = false;
  button(menu, "Covered", {800, 100});
  auto& cover = element<Image>("Cover", {800, 100}, {200, 200}, &menu.object());
  // The cover has to block the pointer to count: a button that a press could not reach should not
  // get the focus either.
  cover.blocksPointer = true;
  Button& last = button(menu, "Last", {1000, 100});
  menu.mainButton = &first;
  frame();
  EXPECT_EQ(navigator->candidates(), (std::vector<Button*>{&first, &last}));
  key("Right");
  EXPECT_EQ(focused(), "Last");
}

TEST_F(FocusNavigatorTest, TheFrontPanelHoldsTheFocusAndTheOneBelowGetsItsOwnBack) {
  FocusPanel& menu = panel("Menu");
  menu.mainButton = &button(menu, "Start", {200, 100});
  button(menu, "Settings", {600, 100});
  FocusPanel& dialog = panel("Dialog", 5);
  dialog.mainButton = &button(dialog, "Ok", {640, 400});
  dialog.object().setActive(false);
  frame();
  // Moves the focus off the main button first, so that its return to Settings at the end shows a
  // remembered place and not a fresh opening on Start.
  key("Right");
  EXPECT_EQ(focused(), "Settings");

  // The dialog's sort order of 5 puts it in front of the menu, which stays active behind it.
  dialog.object().setActive(true);
  frame();
  EXPECT_EQ(navigator->panel(), &dialog);
  EXPECT_EQ(focused(), "Ok");
  key("Left");  // the menu's buttons are not the dialog's
  EXPECT_EQ(focused(), "Ok");

  dialog.object().setActive(false);
  frame();
  EXPECT_EQ(focused(), "Settings");
}

// While Return is held the button is only pressed, and the click comes with the release, as with a
// pointer. Escape and the pad's b button both go to the back button.
TEST_F(FocusNavigatorTest, EnterClicksWhenLetGoAndBackClicksThePanelsBackButton) {
  FocusPanel& menu = panel("Menu");
  menu.mainButton = &button(menu, "Play", {200, 100});
  menu.backButton = &button(menu, "Back", {600, 100});
  frame();
  Input::setKey("Return", true);
  frame();
  EXPECT_TRUE(menu.mainButton->pressed());
  EXPECT_TRUE(clicks.empty());
  Input::setKey("Return", false);
  frame();
  EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));

  key("Escape");
  Input::setButton("b", true);
  frame();
  Input::setButton("b", false);
  frame();
  EXPECT_EQ(clicks, (std::vector<std::string>{"Play", "Back", "Back"}));
  EXPECT_EQ(focused(), "Play");  // back presses without moving the focus
}

// Down and up between two frames, as a quick tap at a low frame rate comes.
struct TapCase {
  const char* key;  // empty: `button` on the pad
  const char* button;
  const char* clicked;
};

// The same checks run for keys and pad buttons, over the main button, the back button and a
// shortcut.
class FocusTaps : public FocusNavigatorTest, public testing::WithParamInterface<TapCase> {};

TEST_P(FocusTaps, ATapWithinOneFrameClicksOnce) {
  FocusPanel& menu = panel("Menu");
  menu.mainButton = &button(menu, "Play", {200, 100});
  menu.backButton = &button(menu, "Back", {600, 100});
  // The horn stands outside the panel and is reached only through its shortcut, which the H key
  // triggers in one of the cases.
  auto& horn = element<Button>("Horn", {200, 600}, {100, 60});
  horn.shortcut = "horn";
  horn.onClick.push_back([this] { clicks.push_back("Horn"); });
  frame();
  const TapCase& tap = GetParam();
  // Both changes are made with no frame between them, so code that only looked at the state in
  // each frame would miss the tap.
  for (bool down : {true, false}) {
    if (*tap.key)
      Input::setKey(tap.key, down);
    else
      Input::setButton(tap.button, down);
  }
  // The extra frames give a second click or a press that was not let go the time to show up.
  frame();
  frame();
  frame();
  EXPECT_EQ(clicks, (std::vector<std::string>{tap.clicked}));
  EXPECT_FALSE(menu.mainButton->pressed());
  EXPECT_FALSE(horn.pressed());
}

INSTANTIATE_TEST_SUITE_P(KeysAndPad, FocusTaps,
                         testing::Values(TapCase{"Return", "", "Play"}, TapCase{"", "a", "Play"},
                                         TapCase{"Escape", "", "Back"}, TapCase{"", "b", "Back"},
                                         TapCase{"H", "", "Horn"}),
                         [](const auto& info) {
                           // The test name comes from whichever input the case uses. Names have to
                           // be unique within the suite and made of letters, digits or
                           // underscores.
                           return std::string(*info.param.key ? info.param.key : info.param.button);
                         });

TEST_F(FocusNavigatorTest, APanelWithoutABackButtonIgnoresBack) {
  FocusPanel& outcome = panel("Outcome");
  outcome.mainButton = &button(outcome, "Next", {200, 100});
  frame();
  key("Escape");
  Input::setButton("b", true);
  frame();
  EXPECT_TRUE(clicks.empty());
}

// A shortcut follows its key: one press however many frames the key is held, and one release when
// it goes up. Once the dialog covers the horn, the same key adds no event and the count stays at
// 2.
TEST_F(FocusNavigatorTest, ShortcutsHoldTheirButtonWhileShownAndNotCovered) {
  auto& horn = element<Button>("Horn", {200, 600}, {100, 60});
  horn.shortcut = "horn";
  std::vector<std::string> events;
  horn.onPress.push_back([&] { events.push_back("press"); });
  horn.onRelease.push_back([&] { events.push_back("release"); });
  frame();
  Input::setKey("H", true);
  frame();
  frame();
  EXPECT_EQ(events, (std::vector<std::string>{"press"}));
  Input::setKey("H", false);
  frame();
  EXPECT_EQ(events, (std::vector<std::string>{"press", "release"}));

  FocusPanel& dialog = panel("Dialog", 5);
  dialog.object().get<UiElement>()->blocksPointer = true;  // a dimmer over the HUD
  dialog.mainButton = &button(dialog, "Resume", {640, 360});
  frame();
  key("H");
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(FocusNavigatorTest, TheStickMovesTheFocusAndRepeatsWhileHeld) {
  FocusPanel& list = panel("List");
  const char* names[] = {"Row0", "Row1", "Row2", "Row3", "Row4"};
  // The rows are 120 apart in one column, so each push or repeat moves the focus by exactly one
  // row.
  for (int i = 0; i < 5; ++i) button(list, names[i], {640, 80.0f + 120.0f * static_cast<float>(i)});
  frame();
  EXPECT_EQ(focused(), "Row0");
  Input::setAxis(GamepadAxis::LeftY, 0.3f);  // below a push
  frame();
  EXPECT_EQ(focused(), "Row0");
  Input::setAxis(GamepadAxis::LeftY, 0.9f);
  frame();
  EXPECT_EQ(focused(), "Row1");
  // Long enough for the first repeat after the delay and the second a period later, at 60 frames a
  // second. The two extra frames make up for rounding down; they have to stay well short of
  // another period, or a third repeat would reach Row4.
  const int heldFrames = static_cast<int>((FocusNavigator::kRepeatDelay + FocusNavigator::kRepeatPeriod) * 60.0f) + 2;
  for (int i = 0; i < heldFrames; ++i) frame();
  EXPECT_EQ(focused(), "Row3");  // once after the delay, once a period later
}

// The count is shared by all panels, so the first check also needs earlier tests to have left none
// behind.
TEST_F(FocusNavigatorTest, PanelsAreCountedWhileShownSoAnEmptyCanvasCostsNothing) {
  EXPECT_EQ(FocusPanel::shown(), 0);
  FocusPanel& menu = panel("Menu");
  menu.mainButton = &button(menu, "Play", {200, 100});
  frame();
  EXPECT_EQ(FocusPanel::shown(), 1);
  menu.object().setActive(false);
  frame();
  EXPECT_EQ(FocusPanel::shown(), 0);
  EXPECT_EQ(navigator->focused(), nullptr);
  // The panel is shown and destroyed with no frame between, and the count still has to come back
  // to exactly 0.
  menu.object().setActive(true);
  menu.object().destroy();
  frame();
  EXPECT_EQ(FocusPanel::shown(), 0);
}

// The panel has its focus from the first frame, but the ring waits for a key. Down has no other
// button to reach, so it only changes the device in use, and a touch on empty canvas hides the
// ring again.
TEST_F(FocusNavigatorTest, TheRingShowsOnlyWhileKeysOrAPadAreInUse) {
  FocusPanel& menu = panel("Menu");
  menu.mainButton = &button(menu, "Play", {200, 100});
  frame();
  EXPECT_EQ(navigator->ringTarget(), nullptr);
  key("Down");
  EXPECT_EQ(navigator->ringTarget(), menu.mainButton);
  Input::pointerDown(1, window({900, 600}));
  frame();
  EXPECT_EQ(navigator->ringTarget(), nullptr);
}

}  // namespace

namespace {
// Beside lies straight to the right of Volume, so a Right that was not taken by onAdjust would
// move the focus there. The steps add up to 1 + 1 - 1 = 1.
TEST_F(FocusNavigatorTest, LeftAndRightStepAValueControlWhileUpAndDownStillMove) {
  FocusPanel& options = panel("Options");
  Button& volume = button(options, "Volume", {600, 200});
  button(options, "Quality", {600, 300});
  button(options, "Beside", {900, 200});
  int value = 0;
  volume.onAdjust = [&value](int steps) { value += steps; };
  options.mainButton = &volume;
  frame();
  key("Right");
  key("Right");
  key("Left");
  EXPECT_EQ(value, 1);
  EXPECT_EQ(focused(), "Volume") << "the value moved, not the focus";
  key("Down");
  EXPECT_EQ(focused(), "Quality");
  key("Right");
  EXPECT_EQ(focused(), "Beside") << "a plain button: right moves";
}
}  // namespace
