#pragma once
#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "platform/input/DriveInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleController.h"

namespace vehicle_test {

// A bus on a wide flat static ground, driven by direct input.
class VehicleTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  platform::SceneObject& makeGround();
  // Bus body 2.5 x 3 x 10 m; its origin sits at road level.
  platform::VehicleController& makeBus(int wheels = 4, glm::vec3 position = {0, 0.2f, 0});
  // Frames of one fixed step each.
  void steps(int count);
  void drive(float throttle, float steer, float brake, int count, bool handbrake = false);
  float heading() const;

  platform::VehicleController* bus = nullptr;
};

}  // namespace vehicle_test
