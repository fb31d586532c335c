/*
 * Follows a device's accelerometer reading to the steering it causes. TiltSensor::gravity() turns
 * SDL's numbers into a gravity vector, Input takes that as the acceleration, and DriveInput gives
 * the resulting steer.
 */
#include "platform/app/TiltSensor.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/input/DriveInput.h"
#include "platform/input/SteeringMode.h"
#include "platform/input/TiltSteering.h"

using namespace platform;

namespace {

constexpr float g = SDL_STANDARD_GRAVITY;

// SDL's readings of a device at rest, as the tilt steering turns them.
struct Reading {
  const char* pose;
  // In SDL's units and axes. At rest the sensor reads the push against gravity, so the expected
  // vector is the reading negated and divided by g.
  float data[3];
  glm::vec3 gravity;
  float steer;  // full lock at 30 degrees
};

class TiltReadings : public testing::TestWithParam<Reading> {
 protected:
  void SetUp() override {
    // Engine, Input and the steering mode outlast a test, so they are reset before and after it.
    Engine::reset();
    Input::reset();
    SteeringMode::set(SteeringMode::kTilt);
    SceneObject::create("tilt").add<TiltSteering>();
  }
  void TearDown() override {
    SteeringMode::set(SteeringMode::kButtons);
    Engine::reset();
    Input::reset();
  }
};

TEST_P(TiltReadings, SteerAsTheDeviceLeans) {
  const Reading& r = GetParam();
  const glm::vec3 gravity = TiltSensor::gravity(r.data);
  EXPECT_NEAR(glm::distance(gravity, r.gravity), 0.0f, 1e-5f) << r.pose;
  Input::setAcceleration(gravity);
  EXPECT_NEAR(DriveInput::current().steer, r.steer, 1e-4f) << r.pose;
}

const float kSin15 = std::sin(glm::radians(15.0f)), kCos15 = std::cos(glm::radians(15.0f));

// Steer is the sideways part over sin 30 = 0.5: 15 degrees gives 0.259 / 0.5 = 0.518, and on edge
// -2 is held to -1.
INSTANTIATE_TEST_SUITE_P(
    Poses, TiltReadings,
    testing::Values(
        Reading{"phone lying flat", {0.0f, 0.0f, g}, {0.0f, 0.0f, -1.0f}, 0.0f},
        Reading{"pad held level", {0.0f, g, 0.0f}, {0.0f, -1.0f, 0.0f}, 0.0f},
        Reading{"right side down 15 degrees", {-g * kSin15, g* kCos15, 0.0f}, {kSin15, -kCos15, 0.0f}, kSin15 / 0.5f},
        Reading{"left side down on its edge", {g, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, -1.0f}),
    [](const auto& info) {
      std::string name;
      for (const char c : std::string(info.param.pose)) {
        // GoogleTest rejects blanks in case names.
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
      }
      return name;
    });

}  // namespace
