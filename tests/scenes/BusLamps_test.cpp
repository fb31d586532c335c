/*
 * Drives a bus with pedal input on flat ground and reads its lamps as the active state of named
 * objects under Body/Lamps. Input goes to the vehicle controller, frames are run, and only then
 * are the lamps looked at, since they follow the vehicle's state from frame to frame. Night is a
 * global setting, so it is switched off both before and after each test.
 */
#include "art/BusLamps.h"

#include <gtest/gtest.h>

#include "art/BusModels.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/DriveInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/PointLight.h"
#include "platform/render/RenderSettings.h"
#include "platform/vehicle/VehicleController.h"

using platform::SceneObject;
using Indicator = platform::VehicleController::Indicator;

// A real bus model on a flat ground, driven directly; its lamps read from it.
class BusLampsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Engine::reset();
    platform::RenderSettings::setNight(false);
    SceneObject& ground = SceneObject::create("Ground");
    // The slab is 1 m thick, so its centre at -0.5 puts the top at y = 0. The bus starts 0.3 m up
    // and drops onto it.
    ground.transform().setPosition({0.0f, -0.5f, 0.0f});
    ground.add<platform::Collider>().size = {400.0f, 1.0f, 400.0f};
    const auto geometry = platform::VehicleGeometry::bus(10.0f, 4, 0.44f);
    bus = BusModels::bus("Bus", "commander", {0.2f, 0.2f, 0.25f}, geometry, nullptr).root;
    bus->transform().setPosition({0.0f, 0.3f, 0.0f});
    bus->add<platform::RigidBody>().mass = 9000.0f;
    auto& box = bus->add<platform::Collider>();
    box.size = geometry.bodySize;
    box.center = geometry.bodyCentre;
    vehicle = &bus->add<platform::VehicleController>();
    // The controller takes the same geometry as the model and the collider, so wheels, body and
    // box agree.
    vehicle->geometry = geometry;
  }
  void TearDown() override {
    platform::RenderSettings::setNight(false);
    platform::Engine::reset();
  }
  void drive(float throttle, float brake, int frames) {
    platform::DriveInput input;
    input.throttle = throttle;
    input.brake = brake;
    vehicle->setInput(input);
    // The frame time equals the physics step, so a frame count here is also a count of physics
    // steps.
    for (int i = 0; i < frames; ++i) platform::Engine::get().frame(platform::Time::fixedDeltaTime);
  }
  bool lit(const char* lamp) const { return bus->child(std::string("Body/Lamps/") + lamp)->activeSelf(); }

  SceneObject* bus = nullptr;
  platform::VehicleController* vehicle = nullptr;
};

TEST_F(BusLampsTest, BrakeAndReverseLightsFollowThePedalsAndGear) {
  drive(1.0f, 0.0f, 60);
  EXPECT_FALSE(lit("BrakeLights"));
  EXPECT_FALSE(lit("ReverseLights"));
  // Ten frames are few enough that the bus is still rolling forward, so the pedal still means
  // brake.
  drive(0.0f, 1.0f, 10);
  EXPECT_TRUE(lit("BrakeLights"));
  drive(0.0f, 1.0f, 200);  // stopped, the held brake engages reverse: now it is the pedal that backs up
  ASSERT_LT(vehicle->gear(), 0);
  EXPECT_TRUE(lit("ReverseLights"));
  EXPECT_FALSE(lit("BrakeLights")) << "in reverse the brake pedal drives";
}

TEST_F(BusLampsTest, IndicatorsBlinkByStateAndHeadlightsComeOnAtNight) {
  vehicle->setIndicator(Indicator::Left);
  int leftOn = 0, rightOn = 0;
  // Two whole blink periods, so the share of lit frames does not depend on where in a blink the
  // count starts.
  const int frames = static_cast<int>(BusLamps::kBlinkPeriod * 2.0 / platform::Time::fixedDeltaTime);
  for (int i = 0; i < frames; ++i) {
    // One frame at a time, so that the lamps are sampled after each.
    drive(0.0f, 0.0f, 1);
    leftOn += lit("IndicatorLeft") ? 1 : 0;
    rightOn += lit("IndicatorRight") ? 1 : 0;
  }
  EXPECT_GT(leftOn, frames / 4) << "on about half the time";
  EXPECT_LT(leftOn, frames * 3 / 4) << "and off the rest";
  EXPECT_EQ(rightOn, 0);
  EXPECT_FALSE(lit("HeadLights"));
  platform::RenderSettings::setNight(true);
  drive(0.0f, 0.0f, 1);
  EXPECT_TRUE(lit("HeadLights"));
}

// The headlights light the road: two beams at the nose, pointing ahead and a
// little down, shining only when the lamps are on.
TEST_F(BusLampsTest, HeadlightBeamsShineAheadOntoTheRoadOnlyAtNight) {
  const auto shining = [this] {
    int count = 0;
    for (const char* name : {"BeamLeft", "BeamRight"}) {
      SceneObject* beam = bus->child(std::string("Body/Lamps/HeadLights/") + name);
      if (!beam) {
        ADD_FAILURE() << name << " missing";
        continue;
      }
      const platform::Transform& at = beam->transform();
      // Taken into the bus's own frame, where forward is -Z. A z below -0.95 keeps the beam within
      // about 18 degrees of straight ahead.
      const glm::vec3 ahead = glm::inverse(bus->transform().rotation()) * at.forward();
      EXPECT_LT(ahead.z, -0.95f) << name << " points forward";
      EXPECT_LT(ahead.y, 0.0f) << name << " is dipped onto the road";
      // Smaller z is further forward, so the beam must sit ahead of the front of the geometry.
      EXPECT_LT(at.localPosition().z, vehicle->geometry.front()) << name << " is at the nose";
      EXPECT_LT(beam->get<platform::PointLight>()->spotAngle, 90.0f) << name << " is a cone";
      // The beams hang under HeadLights, which is what gets switched, so the parents' state has to
      // count too; activeSelf() would miss it.
      count += beam->activeInHierarchy() ? 1 : 0;
    }
    return count;
  };
  drive(0.0f, 0.0f, 1);
  EXPECT_EQ(shining(), 0);
  platform::RenderSettings::setNight(true);
  drive(0.0f, 0.0f, 1);
  EXPECT_EQ(shining(), 2);
}
