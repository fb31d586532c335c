/*
 * Declares the shared fixture for physics tests: builders for simple colliders and bodies, a way
 * to run exact numbers of steps, and a Recorder that notes the hooks.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace physics_test {

// Counts the physics hooks an object receives, with the other side's name.
class Recorder : public platform::Behaviour {
 public:
  int enters = 0, stays = 0, exits = 0, collisions = 0;
  // Stays are left out and only counted; collisions go in as "collision:Other".
  std::vector<std::string> log;  // "enter:Other", "exit:Other", ...
  // Called on each stay after counting, when set, so a test can change the scene in the middle of
  // a dispatch.
  std::function<void(platform::Collider&)> onStay;

  void onTriggerEnter(platform::Collider& other) override;
  void onTriggerStay(platform::Collider& other) override;
  void onTriggerExit(platform::Collider& other) override;
  void onCollisionEnter(platform::Collision& collision) override;
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Whole frames of one fixed step each.
  void steps(int count);
  platform::PhysicsWorld& world();

  // Adds a Collider and a Recorder but no RigidBody, so the object is static until body() is
  // called on it.
  platform::SceneObject& box(const std::string& name, glm::vec3 position, glm::vec3 size, bool trigger = false);
  platform::SceneObject& sphere(const std::string& name, glm::vec3 position, float radius);
  platform::RigidBody& body(platform::SceneObject& object, bool kinematic = false);
};

}  // namespace physics_test
