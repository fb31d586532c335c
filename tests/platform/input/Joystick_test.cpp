/*
 * Checks how the stick turns finger drags, a scripted stick, keys and a gamepad axis into one
 * vector, x right and y up, never longer than 1. Pointer events are followed by a frame step
 * before the result is read, while keys, axes and the script show in value() at once. A script
 * that isn't zero wins over a finger, and a switched-off stick reads zero whatever is pushed. The
 * reach tests then lower jogReach, which shortens keys and bends the pad's curve but leaves
 * fingers and scripts alone.
 */
#include "platform/input/Joystick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputFixture.h"
#include "platform/ui/Image.h"

using namespace platform;

namespace {

class JoystickTest : public InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    stick = &element<Joystick>("leftJoystick", {200, 500}, {200, 200});
    // The knob is a child of the stick, so its offset is measured from the stick and reads zero at
    // rest.
    auto& knobObject = SceneObject::create("Knob", &stick->object());
    knob = &knobObject.add<Image>();
    frames();
  }
  // Presses at the centre, then drags by `by` canvas points; returns the value.
  glm::vec2 drag(glm::vec2 by, int id = 1) {
    // Works in canvas points and converts last, so a drag of 50 means the same whatever the
    // window's scale. The pointer is still down on return: a test that wants a release must send
    // pointerUp itself.
    const glm::vec2 centre = centreOf(*stick);
    Input::pointerDown(id, window(centre));
    frames();
    Input::pointerMove(id, window(centre + by));
    frames();
    return stick->value();
  }

  Joystick* stick = nullptr;
  Image* knob = nullptr;
};

struct DragCase {
  glm::vec2 by;        // canvas points from the centre, y down
  glm::vec2 expected;  // x right, y up
};

class JoystickDragTest : public JoystickTest, public ::testing::WithParamInterface<DragCase> {};

// The element is 200 points wide, so the rim lies 100 from the centre and the value is the drag
// divided by 100, cut to length 1. A drag of {120, 160} is 200 long and comes out as {0.6, -0.8}:
// the direction is kept and only the length is cut.
TEST_P(JoystickDragTest, VectorFollowsTheDragAndNeverExceedsOne) {
  const glm::vec2 v = drag(GetParam().by);
  EXPECT_LE(glm::length(v), 1.0f + 1e-6f);
  EXPECT_NEAR(v.x, GetParam().expected.x, 1e-4f);
  EXPECT_NEAR(v.y, GetParam().expected.y, 1e-4f);
  EXPECT_NEAR(knob->offset.x, v.x * 100.0f, 1e-3f) << "the knob follows";
  // Canvas y runs down and the value's y runs up, hence the minus: a value of {0, 0.5} puts the
  // knob at offset {0, -50}.
  EXPECT_NEAR(knob->offset.y, -v.y * 100.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Drags, JoystickDragTest,
                         ::testing::Values(DragCase{{0, 0}, {0, 0}}, DragCase{{50, 0}, {0.5f, 0}},
                                           DragCase{{0, -50}, {0, 0.5f}}, DragCase{{0, 100}, {0, -1}},
                                           DragCase{{100, 0}, {1, 0}}, DragCase{{300, 0}, {1, 0}},  // past the rim
                                           DragCase{{-3000, -3000},
                                                    {-0.70710677f, 0.70710677f}},  // far outside the window
                                           DragCase{{60, 80}, {0.6f, -0.8f}}, DragCase{{120, 160}, {0.6f, -0.8f}}));

// The first assertion proves that the drag took hold, otherwise the zeros after release would show
// nothing.
TEST_F(JoystickTest, BackToZeroOnRelease) {
  ASSERT_NE(drag({70, 0}), glm::vec2(0.0f));
  Input::pointerUp(1, window(centreOf(*stick) + glm::vec2(70, 0)));
  frames();
  EXPECT_EQ(stick->value(), glm::vec2(0.0f));
  EXPECT_EQ(knob->offset, glm::vec2(0.0f));
}

// The press at {900, 300} is well outside the stick, which covers 100 to 300 across and 400 to 600
// down. Sliding onto it afterwards must not start a drag.
TEST_F(JoystickTest, DragThatBeganElsewhereIsNotTaken) {
  Input::pointerDown(1, window({900, 300}));
  frames();
  Input::pointerMove(1, window(centreOf(*stick)) + glm::vec2(50, 0));
  frames();
  EXPECT_EQ(stick->value(), glm::vec2(0.0f));
}

// Finger 1 stays at the rim while finger 2 lands elsewhere, crosses the stick and lifts. Neither
// its move nor its release may change the value.
TEST_F(JoystickTest, FollowsItsOwnFingerOnly) {
  drag({100, 0}, 1);
  Input::pointerDown(2, window({900, 300}));
  frames();
  Input::pointerMove(2, window(centreOf(*stick)) + glm::vec2(0, 80));
  frames();
  EXPECT_NEAR(stick->value().x, 1.0f, 1e-4f);
  Input::pointerUp(2, window({900, 300}));
  frames();
  EXPECT_NEAR(stick->value().x, 1.0f, 1e-4f) << "another finger lifting is not ours";
}

TEST_F(JoystickTest, SwitchedOffLetsGo) {
  drag({100, 0});
  stick->object().setActive(false);
  // Read without a frame in between, so switching off must drop the drag at once. It asks
  // touchValue() because value() is zero on any inactive stick and would not show that the finger
  // was let go.
  EXPECT_EQ(stick->touchValue(), glm::vec2(0.0f));
  EXPECT_EQ(knob->offset, glm::vec2(0.0f));
}

TEST_F(JoystickTest, ScriptedStickWinsWhenNotZero) {
  drag({-100, 0});
  ScriptedInput::setStick(0.0f, 3.0f);
  EXPECT_EQ(stick->value(), glm::vec2(0.0f, 1.0f)) << "clamped to length 1";
  // A zero script hands control back to the finger, which has been held at the left rim all along.
  ScriptedInput::setStick(0.0f, 0.0f);
  EXPECT_NEAR(stick->value().x, -1.0f, 1e-4f);
}

TEST_F(JoystickTest, KeysAndGamepadWalkWhenNoFingerIs) {
  Input::setKey(Key::W, true);
  Input::setKey(Key::D, true);
  // Two keys at once are brought back to length 1, about 0.707 each way, so a diagonal is no
  // faster than a straight walk.
  EXPECT_NEAR(glm::length(stick->value()), 1.0f, 1e-5f);
  EXPECT_NEAR(stick->value().x, stick->value().y, 1e-6f);
  Input::endFrame();
  Input::setKey(Key::W, false);
  Input::setKey(Key::D, false);
  // The keys are released first, so the value comes from the pad alone. A gamepad's Y axis is
  // negative when pushed away, so its sign is turned.
  Input::setAxis(GamepadAxis::LeftY, -1.0f);
  EXPECT_EQ(stick->value(), glm::vec2(0.0f, 1.0f)) << "stick pushed away is up";
  Input::setAxis(GamepadAxis::LeftY, 0.1f);
  EXPECT_EQ(stick->value(), glm::vec2(0.0f)) << "inside the dead zone";
}

// Keys jog; the pad's stick curves through the jog at half deflection to
// the whole reach at its rim; "run" (Shift, the stick's click) reaches the
// rim from either. A finger and a script keep the whole reach.
struct ReachCase {
  std::vector<std::string> keys;
  std::vector<std::string> buttons;
  float padX;
  glm::vec2 expected;
  const char* why;
};

// Runs on the same stick as the drag tests, but no finger touches it, which leaves keys and pad in
// charge.
class JoystickReachTest : public JoystickTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(JoystickReachTest, KeysJogThePadCurvesAndRunReachesTheRim) {
  const ReachCase& c = GetParam();
  stick->jogReach = 0.2f;
  for (const std::string& k : c.keys) Input::setKey(k, true);
  for (const std::string& b : c.buttons) Input::setButton(b, true);
  Input::setAxis(GamepadAxis::LeftX, c.padX);
  EXPECT_NEAR(stick->value().x, c.expected.x, 1e-5f) << c.why;
  EXPECT_NEAR(stick->value().y, c.expected.y, 1e-5f) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    Pushes, JoystickReachTest,
    ::testing::Values(ReachCase{{"W"}, {}, 0.0f, {0.0f, 0.2f}, "a key jogs"},
                      ReachCase{{"W", "D"}, {}, 0.0f, {0.1414214f, 0.1414214f}, "a diagonal jogs as fast"},
                      ReachCase{{"W", "Left Shift"}, {}, 0.0f, {0.0f, 1.0f}, "Shift runs"},
                      ReachCase{{"A", "Right Shift"}, {}, 0.0f, {-1.0f, 0.0f}, "either Shift"},
                      ReachCase{{}, {}, -0.5f, {-0.2f, 0.0f}, "half a push jogs"},
                      ReachCase{{}, {}, -0.25f, {-0.04f, 0.0f}, "a quarter walks slower still"},
                      ReachCase{{}, {}, 1.0f, {1.0f, 0.0f}, "the rim is the whole reach"},
                      ReachCase{{}, {"leftstick"}, 0.5f, {1.0f, 0.0f}, "the stick's click runs"},
                      ReachCase{{}, {"leftstick"}, 0.0f, {0.0f, 0.0f}, "running alone goes nowhere"}));

TEST_F(JoystickTest, AFingerAndAScriptKeepTheWholeReach) {
  stick->jogReach = 0.2f;
  EXPECT_NEAR(drag({0, -100}).y, 1.0f, 1e-4f) << "the finger reaches the rim";
  Input::pointerUp(1, window(centreOf(*stick)));
  frames();
  ScriptedInput::setStick(1.0f, 0.0f);
  EXPECT_EQ(stick->value(), glm::vec2(1.0f, 0.0f));
  ScriptedInput::setStick(0.0f, 0.0f);
}

// Boarding switches its panel off: a key still held walks no one then.
TEST_F(JoystickTest, SwitchedOffItWalksNoOne) {
  stick->jogReach = 0.2f;
  Input::setKey(Key::W, true);
  Input::setAxis(GamepadAxis::LeftX, 1.0f);
  // Key, pad and script all push at once, so the zero below shows that being inactive overrides
  // even the script.
  ScriptedInput::setStick(0.0f, 1.0f);
  stick->object().setActive(false);
  EXPECT_EQ(stick->value(), glm::vec2(0.0f));
  stick->object().setActive(true);
  EXPECT_EQ(stick->value(), glm::vec2(0.0f, 1.0f)) << "the script's stick again";
  ScriptedInput::setStick(0.0f, 0.0f);
}

}  // namespace
