/*
 * Checks the dust, tyre marks and splashes that WheelEffects adds to a driven bus. Each test
 * builds a simple bus on flat ground, holds the throttle and steering for a number of fixed steps
 * and then looks up the effect objects by name. The physics really runs, so speed and skid are
 * checked first; without them a missing effect would prove nothing.
 */
#include <gtest/gtest.h>

#include "art/WheelEffects.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/DriveInput.h"
#include "platform/motion/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleController.h"

using namespace platform;

namespace {
constexpr int kSecond = 50;  // fixed steps

// A bus with wheel objects on flat ground, in the city or off-road.
class WheelEffectsTest : public testing::Test {
 protected:
  void SetUp() override {
    Engine::reset();
    Input::reset();
    SceneObject& ground = SceneObject::create("Ground");
    // The ground is 1 m thick, so its top lies at y = 0.
    ground.transform().setPosition({0, -0.5f, 0});
    ground.add<Collider>().size = {4000, 1, 4000};
  }
  void TearDown() override {
    Engine::reset();
    Input::reset();
  }

  void makeBus(bool city) {
    // An object of this name is the one difference between the two set-ups, and it is there before
    // the effects are added.
    if (city) SceneObject::create("cityMode");
    SceneObject& o = SceneObject::create("Bus");
    o.transform().setPosition({0, 0.2f, 0});
    o.add<RigidBody>();
    auto& box = o.add<Collider>();
    box.size = {2.5f, 3.0f, 10.0f};
    box.center = {0, 2.2f, 0};
    bus = &o.add<VehicleController>();
    bus->geometry = VehicleGeometry::fromBox(box.center, box.size, 4, 0.51f);
    // One object for each of the four wheels in the geometry above.
    for (int i = 0; i < 4; ++i) bus->wheelVisuals.push_back(&SceneObject::create("Wheel" + std::to_string(i), &o));
    o.add<WheelEffects>();
  }

  // Holds the same input for the given number of frames, each exactly one fixed step long, so 50
  // steps are one second.
  void drive(float throttle, float steer, int steps) {
    DriveInput input;
    input.throttle = throttle;
    input.steer = steer;
    bus->setInput(input);
    for (int i = 0; i < steps; ++i) Engine::get().frame(Time::fixedDeltaTime);
  }

  // The dust object may not exist yet, which counts as no particles.
  std::size_t dust() const {
    SceneObject* d = SceneObject::find("Dust");
    return d ? d->get<ParticleSystem>()->particles().size() : 0;
  }
  std::size_t markTriangles() const {
    SceneObject* marks = SceneObject::find("TyreMarks");
    const auto* renderer = marks ? marks->get<MeshRenderer>() : nullptr;
    // No object, no renderer and no mesh all count as no marks.
    return renderer && renderer->mesh ? renderer->mesh->indices.size() / 3 : 0;
  }

  VehicleController* bus = nullptr;
};
}  // namespace

TEST_F(WheelEffectsTest, DustRisesBehindTheBusOffRoadOnlyAndOnlyWhileItMoves) {
  for (const bool city : {false, true}) {
    SCOPED_TRACE(city ? "city" : "off-road");
    // Both rounds run inside one test, so the world is rebuilt by hand for each; otherwise the
    // cityMode object and the old bus would carry over.
    SetUp();
    makeBus(city);
    // A second at rest lets the bus settle from its start height, and shows that standing still
    // raises no dust.
    drive(0, 0, kSecond);
    EXPECT_EQ(dust(), 0u);
    drive(1, 0, 6 * kSecond);
    ASSERT_GT(bus->speedKmh(), 20.0f);
    if (city) {
      EXPECT_EQ(dust(), 0u);
    } else {
      EXPECT_GT(dust(), 20u);
    }
    TearDown();
  }
}

TEST_F(WheelEffectsTest, SlidingTyresLeaveMarksAndGrippingOnesDoNot) {
  makeBus(true);
  drive(1, 0, 15 * kSecond);
  ASSERT_GT(bus->speedKmh(), 45.0f);
  // The same 0.35 is the lower bound for the slide below, so the two halves of the test lie on
  // either side of it.
  EXPECT_LT(bus->skid(), 0.35f);
  EXPECT_EQ(markTriangles(), 0u);
  float most = 0.0f;
  // Skid can fall again before the turn ends, so the highest value is tracked step by step.
  for (int i = 0; i < 4 * kSecond; ++i) {
    drive(1, 1, 1);
    most = std::max(most, bus->skid());
  }
  ASSERT_GT(most, 0.35f) << "a full-lock turn at speed should slide";
  EXPECT_GT(markTriangles(), 4u);
}

TEST_F(WheelEffectsTest, WaterSplashesWhereTheBusMeetsIt) {
  makeBus(true);
  SceneObject& water = SceneObject::create("Water");
  water.setTag("Water");
  water.transform().setPosition({0, 0, -30});
  auto& pool = water.add<Collider>();
  pool.isTrigger = true;
  // Centred at z = -30 and 10 m long, the pool starts at z = -25. The front of the bus starts at z
  // = -5, so it has about 20 m to drive.
  pool.size = {20, 2, 10};
  EXPECT_EQ(SceneObject::find("Splash"), nullptr);
  // Stops at the first step with a splash, so the particles are counted while still fresh, and
  // gives up after 8 s.
  for (int i = 0; i < 8 * kSecond && !SceneObject::find("Splash"); ++i) drive(1, 0, 1);
  SceneObject* splash = SceneObject::find("Splash");
  ASSERT_NE(splash, nullptr);
  drive(1, 0, 2);
  EXPECT_GT(splash->get<ParticleSystem>()->particles().size(), 50u);
  // The bus reaches 5 m ahead of its centre, so 8 m leaves room for a splash at its front.
  EXPECT_NEAR(splash->transform().position().z, bus->transform().position().z, 8.0f);
}
