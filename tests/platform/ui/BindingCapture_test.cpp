/*
 * Checks that a capture waiting for one key or pad button reports it by name or gives up. The
 * fixture takes the shared navigator and adds a capture to its own scene object, and two callbacks
 * write the outcome into the fixture's fields. Tests start listening, feed input, run frames, then
 * read those fields. While the capture listens, the navigator also reports listening and leaves
 * keys alone.
 */
#include "platform/ui/BindingCapture.h"

#include <string>

#include "UiFixture.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/FocusPanel.h"

using namespace platform;

namespace {

class BindingCaptureTest : public UiFixture {
 protected:
  void SetUp() override {
    Time::reset();
    UiFixture::SetUp();
    navigator = &Engine::get().service<FocusNavigator>();
    capture = &SceneObject::create("Capture").add<BindingCapture>();
  }
  // Clears both results first, so an outcome left by an earlier round can't satisfy the next
  // check.
  void listen(PlayerOptions::Device device) {
    caught = "";
    gaveUp = false;
    capture->listen(
        device, [this](const std::string& name) { caught = name; }, [this] { gaveUp = true; });
  }
  void tap(const char* key) {
    Input::setKey(key, true);
    frame();
    Input::setKey(key, false);
    frame();
  }

  FocusNavigator* navigator = nullptr;
  BindingCapture* capture = nullptr;
  std::string caught;
  bool gaveUp = false;
};

TEST_F(BindingCaptureTest, TheNextKeyIsCaughtEvenEscapeAndTheFocusStandsStill) {
  auto& panel = SceneObject::create("Panel");
  panel.add<UiElement>().stretch();
  auto& focus = panel.add<FocusPanel>();
  auto& back = element<Button>("Back", {100, 100}, {100, 60}, &panel);
  bool backPressed = false;
  back.onClick.push_back([&] { backPressed = true; });
  focus.backButton = &back;
  frame();

  listen(PlayerOptions::Device::Keyboard);
  EXPECT_TRUE(navigator->listening());
  tap("Escape");
  EXPECT_EQ(caught, "Escape");
  EXPECT_FALSE(backPressed) << "the key was the answer, not back";
  EXPECT_FALSE(navigator->listening());
  EXPECT_FALSE(capture->listening());
  tap("Escape");
  EXPECT_TRUE(backPressed) << "the focus layer is back once answered";
}

TEST_F(BindingCaptureTest, GivesUpOnTheOtherDeviceATouchTimeOrBeingHidden) {
  listen(PlayerOptions::Device::Gamepad);
  tap("Return");
  EXPECT_TRUE(gaveUp);
  EXPECT_EQ(caught, "");

  listen(PlayerOptions::Device::Gamepad);
  Input::pointerDown(1, {10, 10});
  frame();
  Input::pointerUp(1, {10, 10});
  EXPECT_TRUE(gaveUp);

  listen(PlayerOptions::Device::Gamepad);
  // Patience in seconds becomes 60 frames a second, with two spare for rounding. The loop stops
  // early once the capture gives up.
  const int patience = static_cast<int>(BindingCapture::kPatience * 60.0) + 2;
  for (int i = 0; i < patience && !gaveUp; ++i) frame();
  EXPECT_TRUE(gaveUp);
  EXPECT_FALSE(navigator->listening());

  listen(PlayerOptions::Device::Gamepad);
  // Hiding ends the listening at once, before another frame runs.
  capture->object().setActive(false);
  EXPECT_FALSE(navigator->listening());
  Input::setButton("x", true);
  frame();
  EXPECT_EQ(caught, "");

  capture->object().setActive(true);
  listen(PlayerOptions::Device::Gamepad);
  // "x" is still held from the hidden round, so it is let go first and "y" is the only new press.
  Input::setButton("x", false);
  frame();
  Input::setButton("y", true);
  frame();
  EXPECT_EQ(caught, "y");
}

}  // namespace
