// One physics step of a busy level: the player's bus driving, 20 road actors
// (kinematic boxes moved every step) and 300 static colliders, a tenth of
// them triggers. Goal: under 0.3 ms a step. The same level with ten times
// the static colliders: goal, the same time a step (scenery that stands
// costs nothing).
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleController.h"

using namespace platform;

namespace {

// A road actor going round its loop, as the waypoint followers do.
class LoopDriver : public Behaviour {
 public:
  glm::vec3 centre{0.0f};
  float radius = 30.0f;
  float angle = 0.0f;
  void fixedUpdate() override {
    angle += 0.01f;
    auto* body = object().get<RigidBody>();
    body->movePosition(centre + glm::vec3(std::cos(angle) * radius, 1.0f, std::sin(angle) * radius));
    body->moveRotation(glm::angleAxis(-angle, glm::vec3(0, 1, 0)));
  }
};

void buildLevel(int scenery) {
  SceneObject& ground = SceneObject::create("Ground");
  ground.transform().setPosition({0, -0.5f, 0});
  ground.add<Collider>().size = {2000, 1, 2000};

  for (int i = 0; i < scenery; ++i) {
    SceneObject& o = SceneObject::create("Scenery");
    const float a = static_cast<float>(i) * 0.37f;
    const float r = 40.0f + static_cast<float>(i % 30) * 6.0f;
    // Past the first 300, copies of the same ring a town further on each.
    const float town = 3000.0f * static_cast<float>(i / 300);
    o.transform().setPosition({std::cos(a) * r + town, 1.5f, std::sin(a) * r});
    auto& c = o.add<Collider>();
    c.size = {3, 3, 3};
    c.isTrigger = i % 10 == 0;
  }
  for (int i = 0; i < 20; ++i) {
    SceneObject& o = SceneObject::create("Road Actor");
    o.add<Collider>().size = {2, 2, 4.5f};
    o.add<RigidBody>().setKinematic(true);
    auto& loop = o.add<LoopDriver>();
    loop.radius = 20.0f + static_cast<float>(i) * 8.0f;
    loop.angle = static_cast<float>(i);
  }

  SceneObject& bus = SceneObject::create("Bus");
  bus.setTag("Player");
  bus.transform().setPosition({0, 0.2f, 0});
  bus.add<RigidBody>();
  auto& box = bus.add<Collider>();
  box.size = {2.5f, 3.0f, 10.0f};
  box.center = {0, 2.2f, 0};
  auto& vehicle = bus.add<VehicleController>();
  vehicle.geometry = VehicleGeometry::fromBox(box.center, box.size, 4, 0.51f);
  DriveInput input;
  input.throttle = 0.6f;
  input.steer = 0.3f;
  vehicle.setInput(input);
}

void BM_PhysicsStep(benchmark::State& state) {
  Engine::reset();
  buildLevel(static_cast<int>(state.range(0)));
  // Settle, and get the bus rolling.
  for (int i = 0; i < 200; ++i) Engine::get().frame(Time::fixedDeltaTime);
  PhysicsWorld& world = Engine::get().service<PhysicsWorld>();
  for (auto _ : state) {
    Engine::get().frame(Time::fixedDeltaTime);  // exactly one fixed step
  }
  state.counters["steps"] = static_cast<double>(world.stepCount());
  Engine::reset();
}
BENCHMARK(BM_PhysicsStep)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
