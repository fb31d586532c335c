/*
 * Checks that WheelForce scales its effects by the saved force feedback strength, using a fake
 * device that writes each call down as text. Comparing whole lists also fixes the order of calls
 * and shows which ones are left out.
 */
#include "platform/input/WheelForce.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/prefs/PlayerOptions.h"

using platform::PlayerOptions;
using platform::WheelForce;

namespace {

// Stands in for SDL's haptic device: keeps what it is asked.
struct FakeForce : WheelForce::Device {
  // Borrowed from the test: WheelForce owns the device, so the list has to outlive it. That is why
  // each turn detaches before its list goes out of scope.
  std::vector<std::string>* calls;
  explicit FakeForce(std::vector<std::string>* into) : calls(into) {}
  void spring(float s) override { calls->push_back("spring " + std::to_string(s)); }
  void rumble(float s, std::uint32_t ms) override {
    calls->push_back("rumble " + std::to_string(s) + " " + std::to_string(ms));
  }
  void jolt(float s) override { calls->push_back("jolt " + std::to_string(s)); }
};

TEST(WheelForce, EffectsAreScaledByTheOptionsStrengthAndNoneWhenOff) {
  platform::Application::setHeadless(true);
  struct Case {
    float strength;
    std::vector<std::string> calls;
  };
  // Centring runs from 0.2 at a standstill to 1 at most, then is multiplied by the strength; a
  // rumble's length is not scaled. At strength 0 the springs are still sent, as zero, but rumble
  // and jolt are not.
  for (const Case& c : {Case{1.0f, {"spring 0.200000", "spring 1.000000", "rumble 0.800000 140", "jolt 0.500000"}},
                        Case{0.5f, {"spring 0.100000", "spring 0.500000", "rumble 0.400000 140", "jolt 0.250000"}},
                        Case{0.0f, {"spring 0.000000", "spring 0.000000"}}}) {
    PlayerOptions options;
    options.forceFeedback = c.strength;
    PlayerOptions::save(options);
    std::vector<std::string> calls;
    WheelForce::attach(std::make_unique<FakeForce>(&calls));
    WheelForce::centring(0.0f);  // a standstill still pulls a little
    WheelForce::centring(2.0f);  // past full speed: the firmest
    WheelForce::rumble(0.8f, 140);
    WheelForce::jolt(0.5f);
    EXPECT_EQ(calls, c.calls) << c.strength;
    WheelForce::detach();
  }
  // A wheel without haptics has no device: nothing to ask.
  EXPECT_EQ(WheelForce::open(nullptr), nullptr);
  WheelForce::rumble(1.0f, 100);
  EXPECT_EQ(WheelForce::device(), nullptr);
  PlayerOptions::reset();
  platform::Application::setHeadless(false);
}

}  // namespace
