/*
 * Gives each vehicle test a freshly reset engine with a flat ground, and the helpers to build a
 * bus and run it. The test calls makeBus first, since drive and heading go through the bus pointer
 * it sets.
 */
#include "vehicle_fixture.h"

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"

using namespace platform;

namespace vehicle_test {

void VehicleTest::SetUp() {
  Engine::reset();
  Input::reset();
  VehicleController::setPlayerTag("Player");  // as the game names its bus
  makeGround();
}

void VehicleTest::TearDown() {
  Engine::reset();
  Input::reset();
}

SceneObject& VehicleTest::makeGround() {
  SceneObject& ground = SceneObject::create("Ground");
  ground.transform().setPosition({0, -0.5f, 0});
  // One metre thick and centred at -0.5, so its top is at height 0.
  ground.add<Collider>().size = {4000, 1, 4000};
  return ground;
}

VehicleController& VehicleTest::makeBus(int wheels, glm::vec3 position) {
  SceneObject& o = SceneObject::create("Bus");
  o.transform().setPosition(position);
  o.add<RigidBody>();
  auto& box = o.add<Collider>();
  box.size = {2.5f, 3.0f, 10.0f};
  // The box spans 0.7 to 3.7 m above the origin, leaving room for the wheels beneath.
  box.center = {0, 2.2f, 0};
  auto& v = o.add<VehicleController>();
  v.geometry = VehicleGeometry::fromBox(box.center, box.size, wheels, 0.51f);
  // A second call moves the pointer to the newer bus, which drive and heading then use.
  bus = &v;
  return v;
}

void VehicleTest::steps(int count) {
  for (int i = 0; i < count; ++i) Engine::get().frame(Time::fixedDeltaTime);
}

void VehicleTest::drive(float throttle, float steer, float brake, int count, bool handbrake) {
  DriveInput input;
  input.throttle = throttle;
  input.steer = steer;
  input.brake = brake;
  input.handbrake = handbrake;
  bus->setInput(input);
  steps(count);
}

float VehicleTest::heading() const { return headingOf(bus->transform().forward()); }

}  // namespace vehicle_test
