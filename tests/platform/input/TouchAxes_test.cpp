/*
 * Checks how finger drags, the right stick and the Q and E keys end up in the look axes read with
 * TouchAxes::get. A test puts raw state into Input, lets the engine run frames and then reads the
 * axes. The drag test calls Engine::frame and Input::endFrame itself, so that it can read the axes
 * between the two.
 */
#include "platform/input/TouchAxes.h"

#include <gtest/gtest.h>

#include <string>

#include "InputFixture.h"
#include "platform/core/Log.h"
#include "platform/input/Joystick.h"

using namespace platform;

namespace {

class TouchAxesTest : public InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    stick = &element<Joystick>("leftJoystick", {200, 500}, {200, 200});
    // The value is dropped here; this read and the frames after it come before a test sends its
    // first input.
    TouchAxes::get("Horizontal");
    frames();
  }
  Joystick* stick = nullptr;
};

TEST_F(TouchAxesTest, DragOutsideTheControlsGivesAxesPerFrame) {
  const float k = Engine::get().service<TouchAxes>().sensitivity;
  Input::pointerDown(1, window({800, 300}));
  frames();
  EXPECT_FLOAT_EQ(TouchAxes::get("Horizontal"), 0.0f) << "no drag on the frame of the press";
  Input::pointerMove(1, window({810, 295}));
  Engine::get().frame(1.0f / 60.0f);
  // The finger goes 10 right and from y 300 to 295, so Vertical is +5k: the sign of y is turned
  // round.
  EXPECT_NEAR(TouchAxes::get("Horizontal"), 10.0f * k, 1e-5f);
  EXPECT_NEAR(TouchAxes::get("Vertical"), 5.0f * k, 1e-5f) << "dragging up is positive";
  Input::endFrame();
  frames();
  EXPECT_FLOAT_EQ(TouchAxes::get("Horizontal"), 0.0f) << "a finger held still gives nothing";
  Input::pointerMove(1, window({1800, 300}));
  Engine::get().frame(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(TouchAxes::get("Horizontal"), 1.0f) << "clamped";
  Input::endFrame();
}

TEST_F(TouchAxesTest, DragThatBeganOnAControlIsNotALook) {
  Input::pointerDown(1, window(centreOf(*stick)));
  frames();
  // The pointer ends far from the stick, so only the place where the press began can keep the look
  // axes at 0.
  Input::pointerMove(1, window({900, 100}));
  frames();
  EXPECT_FLOAT_EQ(TouchAxes::get("Horizontal"), 0.0f);
  EXPECT_FLOAT_EQ(TouchAxes::get("Vertical"), 0.0f);
  EXPECT_GT(glm::length(stick->value()), 0.9f) << "the joystick has it";
}

TEST_F(TouchAxesTest, RightStickLooks) {
  Input::setAxis(GamepadAxis::RightX, 1.0f);
  Input::setAxis(GamepadAxis::RightY, -1.0f);
  frames();
  EXPECT_GT(TouchAxes::get("Horizontal"), 0.0f);
  EXPECT_GT(TouchAxes::get("Vertical"), 0.0f);
}

// Q and E look round as the right stick held sideways does.
TEST_F(TouchAxesTest, LookKeysTurnLikeTheRightStick) {
  Input::setAxis(GamepadAxis::RightX, 1.0f);
  frames();
  // The stick's own turn is the yardstick, so the test holds at whatever turn rate is set. The
  // stick is let go before the keys are pressed.
  const float stickTurn = TouchAxes::get("Horizontal");
  Input::setAxis(GamepadAxis::RightX, 0.0f);
  for (const auto& [key, sign] : {std::pair{Key::E, 1.0f}, std::pair{Key::Q, -1.0f}}) {
    Input::setKey(key, true);
    frames();
    EXPECT_FLOAT_EQ(TouchAxes::get("Horizontal"), sign * stickTurn);
    EXPECT_FLOAT_EQ(TouchAxes::get("Vertical"), 0.0f);
    // E must be up again before Q goes down, or both would act in the second pass.
    Input::setKey(key, false);
  }
  frames();
  EXPECT_FLOAT_EQ(TouchAxes::get("Horizontal"), 0.0f);
}

TEST_F(TouchAxesTest, UnknownAxisReadsZeroAndIsNamedOnce) {
  std::vector<std::string> lines;
  Log::setSink([&lines](const std::string& line) { lines.push_back(line); });
  EXPECT_FLOAT_EQ(TouchAxes::get("Mouse X"), 0.0f);
  EXPECT_FLOAT_EQ(TouchAxes::get("Mouse X"), 0.0f);
  // The sink refers to the local lines, so it is replaced before an assertion can leave the test.
  Log::setSink({});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "TouchAxes: no axis named \"Mouse X\"");
}

}  // namespace
