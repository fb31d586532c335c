/*
 * Drops or slides a 2 m box on a built bridge and checks where it comes to rest. Heights are those
 * of the box's centre, 1 m above whatever carries it.
 */
#include "scenes/Bridge.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "scenery/FrameFixture.h"

using namespace platform;

namespace {
class BridgeTest : public FrameTest {
 protected:
  // A 10 m wide deck 0.5 m up, 34 m long with its ramps, along Z.
  BridgeTest() { Bridge::build("Bridge", nullptr, {{glm::vec3(0.0f), 0.0f}, {10.0f, 0.5f, 34.0f}}); }
  static RigidBody& box(glm::vec3 at, glm::vec3 velocity) {
    SceneObject& o = SceneObject::create("Box");
    o.transform().setPosition(at);
    auto& body = o.add<RigidBody>();
    o.add<Collider>().size = glm::vec3(2.0f);
    frames(1);
    body.setVelocity(velocity);
    return body;
  }
};

TEST_F(BridgeTest, TheDeckCarriesWhatLandsOnItAtItsHeight) {
  const RigidBody& middle = box({0.0f, 3.0f, 0.0f}, glm::vec3(0.0f));
  const RigidBody& ramp = box({0.0f, 3.0f, -14.5f}, glm::vec3(0.0f));  // half way up the front ramp
  frames(120);
  EXPECT_NEAR(middle.transform().position().y, 0.5f + 1.0f, 0.1f);
  // Resting on the ground the centre would be at 1.0 and on the deck at 1.5; half way up the ramp
  // it must lie between.
  EXPECT_GT(ramp.transform().position().y, 1.0f);
  EXPECT_LT(ramp.transform().position().y, 1.5f);
}

TEST_F(BridgeTest, TheRailsKeepItOnTheDeck) {
  const RigidBody& sliding = box({0.0f, 1.6f, 0.0f}, {8.0f, 0.0f, 0.0f});
  frames(120);
  // The deck's edge is at x = 5 and the box reaches 1 m from its centre, so a rail at the edge
  // stops it before 4.
  EXPECT_LT(sliding.transform().position().x, 5.0f - 1.0f);
  EXPECT_GT(sliding.transform().position().y, 1.0f) << "still on the deck";
}
}  // namespace
