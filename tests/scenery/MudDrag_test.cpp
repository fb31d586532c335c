#include "scenery/MudDrag.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleController.h"
#include "scenery/FrameFixture.h"

using namespace platform;

namespace {
class MudDragTest : public FrameTest {
 protected:
  // A body falling free and moving at 10 m/s along X, through or past a patch.
  RigidBody& slider(const char* tag, glm::vec3 at) {
    SceneObject& o = SceneObject::create("slider");
    o.setTag(tag);
    o.transform().setPosition(at);
    auto& body = o.add<RigidBody>();
    o.add<Collider>().size = glm::vec3(2.0f);
    frames(1);
    body.setVelocity({10.0f, 0.0f, 0.0f});
    return body;
  }
  MudDrag& patch() {
    SceneObject& mud = SceneObject::create("Mud");
    auto& drag = mud.add<MudDrag>();
    auto& c = mud.add<Collider>();
    c.isTrigger = true;
    c.size = {400.0f, 400.0f, 20.0f};  // tall: the bodies fall as they go
    return drag;
  }
};

TEST_F(MudDragTest, SlowsTheBusInsideOnly) {
  const MudDrag& mud = patch();
  RigidBody& bus = slider("Player", {0.0f, 1.0f, 0.0f});
  RigidBody& other = slider("Untagged", {0.0f, 1.0f, 4.0f});
  frames(90);
  // 75 steps of 0.02 s, each taking drag x 0.02 of the speed
  const float each = 1.0f - mud.drag * 0.02f;
  EXPECT_NEAR(bus.velocity().x, 10.0f * std::pow(each, 75.0f), 0.3f);
  EXPECT_NEAR(other.velocity().x, 10.0f, 0.5f);
}

TEST_F(MudDragTest, LeavesABusOutsideAlone) {
  patch();
  RigidBody& bus = slider("Player", {0.0f, 1.0f, 40.0f});
  frames(60);
  EXPECT_NEAR(bus.velocity().x, 10.0f, 0.5f);
}
TEST_F(MudDragTest, BusTyresSoundOfMudWhileInItOnly) {
  patch();
  SceneObject& o = SceneObject::create("Bus");
  o.setTag("Player");
  o.transform().setPosition({0.0f, 1.0f, 0.0f});
  auto& body = o.add<RigidBody>();
  o.add<Collider>().size = glm::vec3(2.0f);
  auto& bus = o.add<VehicleController>();
  bus.groundSound = "rolling-gravel";
  frames(5);
  EXPECT_EQ(bus.groundSound, "rolling-mud");
  body.setVelocity({0.0f, 0.0f, 60.0f});  // out of the 20 m patch in a few steps
  frames(30);
  ASSERT_GT(o.transform().position().z, 12.0f);
  EXPECT_EQ(bus.groundSound, "rolling-gravel");
}
}  // namespace
