#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/SceneObject.h"
#include "platform/input/WheelInput.h"
#include "platform/prefs/PlayerOptions.h"
#include "vehicle_fixture.h"

using namespace platform;
using namespace vehicle_test;

namespace {
constexpr int kSecond = 50;  // fixed steps

// A wheel with pedals as SDL sees one: steering, clutch, throttle and
// brake axes; the pedals rest at the top of their axis.
class VirtualWheel {
 public:
  enum Axis { Steer, Clutch, Throttle, Brake, Axes };
  VirtualWheel() {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_WHEEL;
    desc.naxes = Axes;
    desc.nbuttons = 8;
    desc.name = "Test wheel";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    joystick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    for (const Axis pedal : {Clutch, Throttle, Brake}) set(pedal, 1.0f);
  }
  ~VirtualWheel() {
    if (joystick) SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(0);
  }
  void set(Axis axis, float value) {
    SDL_JoystickSetVirtualAxis(joystick, axis, static_cast<Sint16>(value * 32767.0f));
    SDL_JoystickUpdate();
  }
  SDL_Joystick* joystick = nullptr;
};

class WheelDriveTest : public VehicleTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    VehicleTest::SetUp();
    Application::setHeadless(true);
    PlayerOptions options;
    PlayerOptions::WheelMapping mapping;
    mapping.steer = {VirtualWheel::Steer, false, 0.05f, 0.5f};  // full lock at half the wheel's turn
    mapping.throttle = {VirtualWheel::Throttle, true, 0.05f, 1.0f};
    mapping.brake = {VirtualWheel::Brake, true, 0.05f, 1.0f};
    options.wheel = mapping;
    PlayerOptions::save(options);
  }
  void TearDown() override {
    PlayerOptions::reset();
    Application::setHeadless(false);
    VehicleTest::TearDown();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }
};

// The throttle pedal pressed and the wheel turned right drive the player's
// bus round to the right; the brake pedal stops it; the clutch does nothing.
TEST_F(WheelDriveTest, AVirtualWheelsAxesDriveTheBusThroughTheMapping) {
  VirtualWheel wheel;
  ASSERT_NE(wheel.joystick, nullptr) << SDL_GetError();
  WheelInput::attach(wheel.joystick);
  makeGround();
  makeBus().object().setTag("Player");
  steps(kSecond);
  wheel.set(VirtualWheel::Clutch, -1.0f);
  steps(kSecond);
  EXPECT_LT(bus->speedKmh(), 0.5f) << "the clutch drives nothing";
  const float before = heading();
  wheel.set(VirtualWheel::Throttle, -1.0f);
  wheel.set(VirtualWheel::Steer, 0.25f);
  EXPECT_FLOAT_EQ(WheelInput::read().throttle, 1.0f);
  EXPECT_NEAR(WheelInput::read().steer, 0.4444f, 1e-3f);  // (0.25 - 0.05) / (0.5 - 0.05)
  steps(4 * kSecond);
  EXPECT_GT(bus->speedKmh(), 10.0f);
  EXPECT_GT(heading() - before, 10.0f) << "turned right";
  wheel.set(VirtualWheel::Throttle, 1.0f);
  wheel.set(VirtualWheel::Brake, -1.0f);
  int stepsToStop = 0;
  while (bus->speed() > 0.3f && stepsToStop < 8 * kSecond) {
    steps(1);
    ++stepsToStop;
  }
  EXPECT_LT(stepsToStop, 4 * kSecond);
  WheelInput::detach(wheel.joystick);
  EXPECT_EQ(WheelInput::read().brake, 0.0f) << "no wheel, nothing read";
}

}  // namespace
