/*
 * Drives a bus by setting its velocities directly and reads the lean from the height of the body's
 * right-hand axis. It runs straight from rest into a turn and back to rest on one engine, so each
 * phase starts from the pose the last one left.
 */
#include "art/BodyRoll.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

using platform::SceneObject;

// A bus going forward and turning left leans out of the turn, to the right;
// standing still, the body sits straight.
TEST(BodyRoll, LeansOutOfTheTurnAndSettlesStraight) {
  platform::Engine::reset();
  SceneObject& bus = SceneObject::create("Bus");
  bus.transform().setPosition({0.0f, 50.0f, 0.0f});
  auto& rigid = bus.add<platform::RigidBody>();
  bus.add<platform::Collider>().size = {2.5f, 2.6f, 10.0f};
  SceneObject& body = SceneObject::create("Body", &bus);
  auto& roll = bus.add<BodyRoll>();
  roll.body = &body;
  // Both velocities are set again before each frame, or gravity would build up: the bus hangs at
  // 50 m with no ground below.
  const auto frames = [&](int n, glm::vec3 velocity, glm::vec3 spin) {
    for (int i = 0; i < n; ++i) {
      rigid.setVelocity(velocity);
      rigid.setAngularVelocity(spin);
      platform::Engine::get().frame(platform::Time::fixedDeltaTime);
    }
  };
  frames(2, glm::vec3(0.0f), glm::vec3(0.0f));
  frames(60, bus.transform().forward() * 12.0f, {0.0f, 0.4f, 0.0f});
  const glm::vec3 right = body.transform().localRotation() * platform::kRight;
  EXPECT_LT(right.y, -0.02f) << "the right side dips in a left turn";
  // A lean of a radians puts the right axis at -sin(a), hence the sine of the limit.
  EXPECT_GE(right.y, -std::sin(roll.maxLean) - 1e-4f) << "never past the limit";
  frames(120, glm::vec3(0.0f), glm::vec3(0.0f));
  EXPECT_NEAR((body.transform().localRotation() * platform::kRight).y, 0.0f, 1e-3f);
  platform::Engine::reset();
}
