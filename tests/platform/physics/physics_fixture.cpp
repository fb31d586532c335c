/*
 * Builds the test scenes and records what physics reports. The engine is reset around each test,
 * the builders add objects to the fresh scene, and steps() drives the frames in which the
 * Recorder's hooks are called.
 */
#include "physics_fixture.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

using namespace platform;

namespace physics_test {

void Recorder::onTriggerEnter(Collider& other) {
  ++enters;
  log.push_back("enter:" + other.object().name());
}

void Recorder::onTriggerStay(Collider& other) {
  ++stays;
  // The count goes up first, so the callback can read which stay this is; calling an empty
  // std::function would throw.
  if (onStay) onStay(other);
}

void Recorder::onTriggerExit(Collider& other) {
  ++exits;
  log.push_back("exit:" + other.object().name());
}

void Recorder::onCollisionEnter(Collision& collision) {
  ++collisions;
  log.push_back("collision:" + collision.object->name());
}

// Reset on both sides, so a test neither inherits objects from an earlier one nor leaves its own
// behind.
void PhysicsTest::SetUp() { Engine::reset(); }
void PhysicsTest::TearDown() { Engine::reset(); }

void PhysicsTest::steps(int count) {
  // A frame exactly one fixed step long keeps hook counts equal to step counts.
  for (int i = 0; i < count; ++i) Engine::get().frame(Time::fixedDeltaTime);
}

PhysicsWorld& PhysicsTest::world() { return Engine::get().service<PhysicsWorld>(); }

SceneObject& PhysicsTest::box(const std::string& name, glm::vec3 position, glm::vec3 size, bool trigger) {
  SceneObject& o = SceneObject::create(name);
  o.transform().setPosition(position);
  auto& c = o.add<Collider>();
  c.size = size;
  c.isTrigger = trigger;
  o.add<Recorder>();
  return o;
}

SceneObject& PhysicsTest::sphere(const std::string& name, glm::vec3 position, float radius) {
  SceneObject& o = SceneObject::create(name);
  o.transform().setPosition(position);
  auto& c = o.add<Collider>();
  c.shape = Collider::Shape::Sphere;
  c.radius = radius;
  o.add<Recorder>();
  return o;
}

RigidBody& PhysicsTest::body(SceneObject& object, bool kinematic) {
  auto& b = object.add<RigidBody>();
  b.setKinematic(kinematic);
  return b;
}

}  // namespace physics_test
