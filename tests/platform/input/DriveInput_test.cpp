/*
 * Feeds keys, pad axes, touches, tilt and scripted numbers in, and checks the throttle, steer,
 * brake and handbrake that DriveInput::current() makes of them. The result is a snapshot, so the
 * tests call it again after each change. Touches sent as pointer events need frames() to run
 * before a control answers, while press() and release() on a button count at once. The steering
 * mode decides which of the arrows, wheel, tilt and stick may steer.
 */
#include "platform/input/DriveInput.h"

#include <gtest/gtest.h>

#include <vector>

#include "InputFixture.h"
#include "platform/core/Application.h"
#include "platform/input/DriveButton.h"
#include "platform/input/DriveJoystick.h"
#include "platform/input/PedalLatch.h"
#include "platform/input/SteeringWheel.h"
#include "platform/input/TiltSteering.h"
#include "platform/prefs/PlayerOptions.h"

using namespace platform;

namespace {

class DriveInputTest : public InputFixture {};

// Steer goes from -1 for left to 1 for right; throttle and brake are 1 when fully pressed.
struct KeyCase {
  std::vector<Key> keys;
  float throttle, steer, brake;
  bool handbrake;
};

// WithParamInterface adds only the parameter, because the fixture already brings the test base
// class and a second one would clash.
class DriveKeysTest : public DriveInputTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DriveKeysTest, KeyboardDrives) {
  for (Key k : GetParam().keys) Input::setKey(k, true);
  const DriveInput d = DriveInput::current();
  EXPECT_FLOAT_EQ(d.throttle, GetParam().throttle);
  EXPECT_FLOAT_EQ(d.steer, GetParam().steer);
  EXPECT_FLOAT_EQ(d.brake, GetParam().brake);
  EXPECT_EQ(d.handbrake, GetParam().handbrake);
}

// Two keys for the same direction count once, so Left with A gives -1 and not -2, while A with D
// cancels out to 0.
INSTANTIATE_TEST_SUITE_P(Keys, DriveKeysTest,
                         ::testing::Values(KeyCase{{}, 0, 0, 0, false}, KeyCase{{Key::W}, 1, 0, 0, false},
                                           KeyCase{{Key::Up, Key::W}, 1, 0, 0, false},
                                           KeyCase{{Key::S}, 0, 0, 1, false}, KeyCase{{Key::Down}, 0, 0, 1, false},
                                           KeyCase{{Key::A}, 0, -1, 0, false}, KeyCase{{Key::Right}, 0, 1, 0, false},
                                           KeyCase{{Key::A, Key::D}, 0, 0, 0, false},
                                           KeyCase{{Key::Left, Key::A}, 0, -1, 0, false},
                                           KeyCase{{Key::W, Key::D, Key::Space}, 1, 1, 0, true}));

// Pedals that latch: each press of a bound key turns its pedal on or off,
// and one pedal lets the other go; the triggers still count as they are.
TEST_F(DriveInputTest, TogglePedalsLatchOnAPressAndLetGoOnTheNext) {
  Application::setHeadless(true);
  PlayerOptions options;
  options.pedalMode = PlayerOptions::PedalMode::Toggle;
  PlayerOptions::save(options);
  Engine::get().service<PedalLatch>();
  struct Step {
    Key key;  // pressed and let go within the step
    float throttle, brake;
  };
  // W turns the throttle on, and Up, bound to the same pedal, turns it off. W turns it on again, S
  // swaps it for the brake, and S once more leaves both off.
  for (const Step s : {Step{Key::W, 1.0f, 0.0f}, Step{Key::Up, 0.0f, 0.0f}, Step{Key::W, 1.0f, 0.0f},
                       Step{Key::S, 0.0f, 1.0f}, Step{Key::S, 0.0f, 0.0f}}) {
    // Frames run while the key is down and again after it is up, so a pedal that is still on at
    // the read is latched and not held.
    Input::setKey(s.key, true);
    frames();
    Input::setKey(s.key, false);
    frames(3);
    const DriveInput d = DriveInput::current();
    EXPECT_EQ(d.throttle, s.throttle) << static_cast<int>(s.key);
    EXPECT_EQ(d.brake, s.brake) << static_cast<int>(s.key);
  }
  // Both pedals are off by now, so the 0.5 can only come from the trigger, which does not latch.
  Input::setAxis(GamepadAxis::TriggerRight, 0.5f);
  EXPECT_EQ(DriveInput::current().throttle, 0.5f);
  // The test puts back the options and the headless flag it changed, so that later tests do not
  // start with pedals that latch.
  PlayerOptions::reset();
  Application::setHeadless(false);
}

TEST_F(DriveInputTest, HeldPedalsCountOnlyWhileHeld) {
  // The latch is present here too, but without the toggle option the throttle must go when the key
  // does.
  Engine::get().service<PedalLatch>();
  Input::setKey(Key::W, true);
  frames();
  EXPECT_EQ(DriveInput::current().throttle, 1.0f);
  Input::setKey(Key::W, false);
  frames();
  EXPECT_EQ(DriveInput::current().throttle, 0.0f);
}

TEST_F(DriveInputTest, GamepadDrives) {
  // The three axes get different values, so two of them mixed up would show.
  Input::setAxis(GamepadAxis::LeftX, -0.5f);
  Input::setAxis(GamepadAxis::TriggerRight, 0.75f);
  Input::setAxis(GamepadAxis::TriggerLeft, 0.25f);
  Input::setButton(GamepadButton::A, true);
  const DriveInput d = DriveInput::current();
  EXPECT_FLOAT_EQ(d.steer, -0.5f);
  EXPECT_FLOAT_EQ(d.throttle, 0.75f);
  EXPECT_FLOAT_EQ(d.brake, 0.25f);
  EXPECT_TRUE(d.handbrake);
}

TEST_F(DriveInputTest, SourcesAddUpAndClamp) {
  // D and the stick add up to 1.8, and W with a full trigger to 2; both are cut to 1.
  Input::setKey(Key::D, true);
  Input::setAxis(GamepadAxis::LeftX, 0.8f);
  Input::setKey(Key::W, true);
  Input::setAxis(GamepadAxis::TriggerRight, 1.0f);
  const DriveInput d = DriveInput::current();
  EXPECT_FLOAT_EQ(d.steer, 1.0f);
  EXPECT_FLOAT_EQ(d.throttle, 1.0f);
}

TEST_F(DriveInputTest, ScriptedDriveReplacesEverythingUntilCleared) {
  Input::setKey(Key::W, true);
  Input::setKey(Key::Space, true);
  // Zeros are still a script: they override the held W and Space instead of counting as no input.
  ScriptedInput::setDrive(0.0f, 0.0f, 0.0f);
  DriveInput d = DriveInput::current();
  EXPECT_FLOAT_EQ(d.throttle, 0.0f) << "a scripted stand-still holds";
  EXPECT_FALSE(d.handbrake);
  // The first two are out of range and are cut to 1 and -1, while 0.5 passes as it is.
  ScriptedInput::setDrive(2.0f, -1.5f, 0.5f);
  d = DriveInput::current();
  EXPECT_FLOAT_EQ(d.throttle, 1.0f);
  EXPECT_FLOAT_EQ(d.steer, -1.0f);
  EXPECT_FLOAT_EQ(d.brake, 0.5f);
  // W has been down all along, so the keyboard drives again as soon as the script is gone.
  ScriptedInput::clear();
  EXPECT_FLOAT_EQ(DriveInput::current().throttle, 1.0f);
}

TEST_F(DriveInputTest, BrokenScriptNumbersReadAsZero) {
  // Each number is treated by itself, so the good steer value survives the two broken ones. NaN
  // compares false with everything, so limits checked by comparison alone can let it through.
  ScriptedInput::setDrive(std::nanf(""), 0.5f, std::nanf(""));
  const DriveInput d = DriveInput::current();
  EXPECT_FLOAT_EQ(d.throttle, 0.0f);
  EXPECT_FLOAT_EQ(d.steer, 0.5f);
  EXPECT_FLOAT_EQ(d.brake, 0.0f);
}

struct ModeCase {
  int mode;
  float arrowSteer;  // steer with the right arrow held
};

class DriveButtonModeTest : public DriveInputTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(DriveButtonModeTest, ArrowsSteerOnlyInTheButtonsModePedalsAlways) {
  auto& gas = element<DriveButton>("accelerate", {1100, 600}, {100, 100});
  auto& right = element<DriveButton>("right", {300, 600}, {100, 100});
  // Only this button is given a role; the other relies on the default, which has to be the
  // accelerator for the throttle check to hold.
  right.role = DriveButton::Role::Right;
  SteeringMode::set(GetParam().mode);
  gas.press();
  right.press();
  DriveInput d = DriveInput::current();
  EXPECT_FLOAT_EQ(d.steer, GetParam().arrowSteer);
  EXPECT_FLOAT_EQ(d.throttle, 1.0f);
  gas.release(true);
  right.release(true);
  d = DriveInput::current();
  EXPECT_FLOAT_EQ(d.steer, 0.0f);
  EXPECT_FLOAT_EQ(d.throttle, 0.0f);
}

// Mode 0 is the one in which the arrows steer; 1 to 3 are the remaining valid modes.
INSTANTIATE_TEST_SUITE_P(Modes, DriveButtonModeTest,
                         ::testing::Values(ModeCase{0, 1.0f}, ModeCase{1, 0.0f}, ModeCase{2, 0.0f}, ModeCase{3, 0.0f}));

TEST_F(DriveInputTest, FingersOnAPedalAndTheWheelDriveTogether) {
  auto& gas = element<DriveButton>("accelerate", {1100, 600}, {100, 100});
  auto& wheel = element<SteeringWheel>("wheel", {250, 550}, {200, 200});
  SteeringMode::set(SteeringMode::kWheel);
  frames();
  const glm::vec2 centre = centreOf(wheel);
  Input::pointerDown(1, window(centreOf(gas)));
  // y grows downwards, so (0, -80) is the top of the wheel and (-80, 0) its left side. That turn
  // of -90 degrees is half of the 180 to full lock, hence the steer of -0.5.
  Input::pointerDown(2, window(centre + glm::vec2(0, -80)));
  frames();
  Input::pointerMove(2, window(centre + glm::vec2(-80, 0)));  // a quarter turn anticlockwise
  frames();
  DriveInput d = DriveInput::current();
  EXPECT_FLOAT_EQ(d.throttle, 1.0f);
  EXPECT_NEAR(d.steer, -0.5f, 1e-5f);
  // Only the finger on the pedal is lifted; the second pointer keeps its grip on the wheel.
  Input::pointerUp(1, window(centreOf(gas)));
  frames();
  d = DriveInput::current();
  EXPECT_FLOAT_EQ(d.throttle, 0.0f);
  EXPECT_LT(d.steer, -0.4f) << "the wheel is still held";
}

TEST_F(DriveInputTest, HiddenPanelDrivesNothing) {
  auto& panel = SceneObject::create("gamePlayControlsPanel");
  auto& brake = panel.add<DriveButton>();
  brake.role = DriveButton::Role::Brake;
  brake.press();
  EXPECT_FLOAT_EQ(DriveInput::current().brake, 1.0f);
  // Hiding has to end the press and not just mask it, or the brake would be on again when the
  // panel comes back with nobody touching it.
  panel.setActive(false);
  EXPECT_FLOAT_EQ(DriveInput::current().brake, 0.0f);
  panel.setActive(true);
  EXPECT_FLOAT_EQ(DriveInput::current().brake, 0.0f) << "the press ended when it hid";
}

TEST_F(DriveInputTest, DestroyedControlDrivesNothing) {
  auto& gas = element<DriveButton>("accelerate", {1100, 600}, {100, 100});
  gas.press();
  gas.object().destroy();
  // destroy() waits for the end of the frame, so one has to run before the read, and the reference
  // must not be used after it.
  frames();
  EXPECT_FLOAT_EQ(DriveInput::current().throttle, 0.0f);
}

TEST_F(DriveInputTest, TiltSteersInTiltModeOnly) {
  SceneObject::create("tilt").add<TiltSteering>();
  // Full steer is reached at a sideways pull of 0.5, the sine of 30 degrees, so 0.25 gives 0.5.
  // The -1 further down would give -2 and is cut to -1.
  Input::setAcceleration({0.25f, 0.0f, -0.97f});
  EXPECT_FLOAT_EQ(DriveInput::current().steer, 0.0f);
  SteeringMode::set(SteeringMode::kTilt);
  EXPECT_NEAR(DriveInput::current().steer, 0.5f, 1e-4f) << "half of sin 30";
  Input::setAcceleration({-1.0f, 0.0f, 0.0f});
  EXPECT_FLOAT_EQ(DriveInput::current().steer, -1.0f);
  Input::setAcceleration({0.0f, 0.0f, -1.0f});
  EXPECT_FLOAT_EQ(DriveInput::current().steer, 0.0f) << "lying flat";
}

TEST_F(DriveInputTest, WheelTurnsWithTheDragAndReturnsToCentre) {
  auto& wheel = element<SteeringWheel>("wheel", {250, 550}, {200, 200});
  frames();
  SteeringMode::set(SteeringMode::kWheel);
  const glm::vec2 centre = centreOf(wheel);
  // Grab the top of the wheel and drag it a quarter turn clockwise, in steps.
  Input::pointerDown(1, window(centre + glm::vec2(0, -80)));
  frames();
  // The angle goes from -80 degrees in the first step to 0 in the ninth, which is the right side
  // of the wheel. With the start at -90, that adds up to 90 degrees clockwise.
  for (int step = 1; step <= 9; ++step) {
    const float a = glm::radians(-90.0f + 10.0f * step);
    Input::pointerMove(1, window(centre + 80.0f * glm::vec2(std::cos(a), std::sin(a))));
    frames();
  }
  EXPECT_NEAR(wheel.angle(), 90.0f, 1e-3f);
  EXPECT_FLOAT_EQ(wheel.rotation, wheel.angle()) << "the picture turns with it";
  EXPECT_NEAR(DriveInput::current().steer, 0.5f, 1e-5f);
  // The finger is still down and no frame has run, so the 0 comes from the mode and not from the
  // wheel turning back.
  SteeringMode::set(SteeringMode::kButtons);
  EXPECT_FLOAT_EQ(DriveInput::current().steer, 0.0f) << "another mode is in force";
  SteeringMode::set(SteeringMode::kWheel);

  Input::pointerUp(1, window(centre + glm::vec2(80, 0)));
  // The wheel turns back over several frames once it is let go, so it is given sixty to reach the
  // centre.
  frames(60);
  EXPECT_FLOAT_EQ(wheel.angle(), 0.0f);
  EXPECT_FLOAT_EQ(DriveInput::current().steer, 0.0f);
}

TEST_F(DriveInputTest, WheelStopsAtFullLock) {
  auto& wheel = element<SteeringWheel>("wheel", {250, 550}, {200, 200});
  frames();
  SteeringMode::set(SteeringMode::kWheel);
  const glm::vec2 centre = centreOf(wheel);
  Input::pointerDown(1, window(centre + glm::vec2(80, 0)));
  frames();
  for (int step = 1; step <= 36; ++step) {  // a full turn anticlockwise
    const float a = glm::radians(-20.0f * step);
    Input::pointerMove(1, window(centre + 80.0f * glm::vec2(std::cos(a), std::sin(a))));
    frames();
  }
  // The finger ends up where it started, so an angle taken from its position alone would be 0. The
  // wheel has to add up the small turns and stop at its limit, without wrapping round to the other
  // side.
  EXPECT_FLOAT_EQ(wheel.angle(), -wheel.maxAngle);
  EXPECT_FLOAT_EQ(DriveInput::current().steer, -1.0f);
}

TEST_F(DriveInputTest, DriveJoystickSteersAndPedalsInItsMode) {
  auto& stick = element<DriveJoystick>("driveJoystick", {250, 550}, {200, 200});
  frames();
  const glm::vec2 centre = centreOf(stick);
  Input::pointerDown(1, window(centre));
  frames();
  // The offset is 100 long, which is the radius of a stick 200 wide. That gives 60 / 100 = 0.6 of
  // steer and, as up is negative y, 80 / 100 = 0.8 of throttle.
  Input::pointerMove(1, window(centre + glm::vec2(60, -80)));
  frames();
  // The stick is already pushed over here, but it counts for nothing until its mode is set.
  EXPECT_FLOAT_EQ(DriveInput::current().steer, 0.0f);
  SteeringMode::set(SteeringMode::kJoystick);
  const DriveInput d = DriveInput::current();
  EXPECT_NEAR(d.steer, 0.6f, 1e-4f);
  EXPECT_NEAR(d.throttle, 0.8f, 1e-4f);
  EXPECT_FLOAT_EQ(d.brake, 0.0f);
  ScriptedInput::setStick(-1.0f, 0.0f);
  EXPECT_NEAR(DriveInput::current().steer, 0.6f, 1e-4f) << "the on-foot stick does not steer the bus";
}

TEST_F(DriveInputTest, SteeringModeOutsideItsRangeChangesNothing) {
  // Starting from 2 and not 0 makes a silent fall back to the first mode show. The values -1 and 4
  // lie just outside the valid range of 0 to 3.
  EXPECT_TRUE(SteeringMode::set(2));
  for (int bad : {-1, 4, 100}) {
    EXPECT_FALSE(SteeringMode::set(bad));
    EXPECT_EQ(SteeringMode::current(), 2);
  }
}

}  // namespace
