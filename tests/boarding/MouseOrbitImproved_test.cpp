/*
 * Checks where the orbit camera ends up around its target and which angles it keeps. The fixture
 * supplies a soldier and a camera object; tests that need particular angles rotate the camera
 * before adding the component, since the orbit starts from them. Walls placed behind the soldier
 * show how the camera comes closer along its own ray and moves back out later.
 */
#include "boarding/MouseOrbitImproved.h"
#include "platform/core/Input.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "scenery/FrameFixture.h"

using namespace platform;

namespace {

class OrbitTest : public FrameTest {
 protected:
  SceneObject& soldier = SceneObject::create("driver");
  SceneObject& camera = SceneObject::create("robotCam");
  MouseOrbitImproved& orbit() { return *camera.get<MouseOrbitImproved>(); }
};

struct ClampCase {
  float angle, expected;
};

class ClampAngleTest : public ::testing::TestWithParam<ClampCase> {};

TEST_P(ClampAngleTest, WrapsOnceThenClamps) {
  // A turn is added or taken only beyond 360 either way: 370 becomes 10 and -380 becomes -20.
  // Exactly -360 is not wrapped, so it clamps to -20 rather than turning into 0.
  EXPECT_FLOAT_EQ(MouseOrbitImproved::ClampAngle(GetParam().angle, -20.0f, 80.0f), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Angles, ClampAngleTest,
                         ::testing::Values(ClampCase{30.0f, 30.0f}, ClampCase{-45.0f, -20.0f}, ClampCase{95.0f, 80.0f},
                                           ClampCase{-370.0f, -10.0f}, ClampCase{370.0f, 10.0f},
                                           ClampCase{-380.0f, -20.0f}, ClampCase{-360.0f, -20.0f}));

TEST_F(OrbitTest, StartsFromTheCamerasOwnAnglesAndLocksItsBodysRotation) {
  camera.transform().setRotation(fromHeading(30.0f) * glm::angleAxis(glm::radians(-15.0f), kRight));
  auto& body = camera.add<RigidBody>();
  camera.add<MouseOrbitImproved>();
  frames(1);
  EXPECT_EQ(MouseOrbitImproved::instance(), &orbit());
  EXPECT_NEAR(orbit().GetX(), 30.0f, 1e-3f);
  EXPECT_NEAR(orbit().GetY(), 15.0f, 1e-3f) << "positive looking down";
  EXPECT_EQ(orbit().rigidbody, &body);
  EXPECT_EQ(body.constraints() & RigidBody::FreezeRotation, RigidBody::FreezeRotation);
}

TEST_F(OrbitTest, SitsBehindItsTargetAtItsDistance) {
  soldier.transform().setPosition({3.0f, 0.0f, 4.0f});
  camera.transform().setRotation(fromHeading(90.0f) * glm::angleAxis(glm::radians(-30.0f), kRight));
  camera.add<MouseOrbitImproved>().target = &soldier.transform();
  frames(2);
  const glm::vec3 offset = camera.transform().position() - soldier.transform().position();
  EXPECT_NEAR(glm::length(offset), 5.0f, 1e-4f);
  EXPECT_NEAR(headingOf(camera.transform().forward()), 90.0f, 1e-3f);
  EXPECT_LT(offset.x, 0.0f) << "behind a target it looks east at";
  EXPECT_GT(offset.y, 0.0f) << "above, looking down";
}

TEST_F(OrbitTest, PitchStaysWithinItsLimitsHoweverFarItIsDragged) {
  camera.add<MouseOrbitImproved>().target = &soldier.transform();
  frames(1);
  // Each direction is held for 600 frames, ten seconds, enough to reach a limit. Either limit is
  // accepted for either direction, so the test does not fix which way the stick tilts; the
  // equality is exact because clamping returns the limit itself.
  for (float push : {1.0f, -1.0f}) {
    Input::setAxis(GamepadAxis::RightY, push);
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 600; ++i) {
      frames(1);
      lowest = std::min(lowest, orbit().y);
      highest = std::max(highest, orbit().y);
    }
    EXPECT_GE(lowest, -20.0f);
    EXPECT_LE(highest, 80.0f);
    EXPECT_TRUE(orbit().y == -20.0f || orbit().y == 80.0f) << "pinned at a limit, at " << orbit().y;
  }
}

TEST_F(OrbitTest, WithoutATargetItStaysPut) {
  camera.transform().setPosition({1.0f, 2.0f, 3.0f});
  camera.add<MouseOrbitImproved>();
  Input::setAxis(GamepadAxis::RightX, 1.0f);
  frames(10);
  EXPECT_EQ(camera.transform().position(), glm::vec3(1.0f, 2.0f, 3.0f));
  // The stick is pushed all the while, so an unchanged x shows that without a target no input is
  // taken either.
  EXPECT_EQ(orbit().x, 0.0f);
}

// A wall across the orbit's ray, `gap` metres behind the soldier (the
// camera looks north, so behind is +Z); none when gap is 0.
struct PullCase {
  float gap;
  bool busBody;  // the wall is a frozen body, as the parked bus
  float expected;
};

class OrbitPullTest : public OrbitTest, public ::testing::WithParamInterface<PullCase> {};

TEST_P(OrbitPullTest, StandsOnItsOwnRayNoFurtherThanTheFirstThingBehind) {
  const PullCase& c = GetParam();
  // His own capsule stands where the ray begins; the case without a wall must still reach 6 m, so
  // the orbit has to ignore it.
  soldier.add<RigidBody>().setKinematic(true);
  auto& capsule = soldier.add<Collider>();
  capsule.shape = Collider::Shape::Capsule;
  capsule.center = {0.0f, 0.9f, 0.0f};
  if (c.gap > 0.0f) {
    SceneObject& wall = SceneObject::create("Wall");
    // The wall is 1 m deep, so adding 0.5 puts its near face exactly `gap` from the soldier.
    wall.transform().setPosition({0.0f, 0.0f, c.gap + 0.5f});
    auto& box = wall.add<Collider>();
    box.size = {20.0f, 20.0f, 1.0f};
    if (c.busBody) wall.add<RigidBody>().setConstraints(RigidBody::FreezeAll);
  }
  camera.transform().setRotation(glm::angleAxis(glm::radians(-20.0f), kRight));
  auto& o = camera.add<MouseOrbitImproved>();
  o.target = &soldier.transform();
  o.distance = 6.0f;
  frames(3);
  const glm::vec3 offset = camera.transform().position() - soldier.transform().position();
  const glm::vec3 ray = -(camera.transform().rotation() * kForward);
  // The gap is measured level but the offset along the ray, so it is divided by the cosine of 20
  // degrees, 0.9397: a 3 m gap gives 2.7 / 0.9397 = 2.87 m. At 8 m the result, 8.19, exceeds the
  // distance, so 6 remains.
  EXPECT_NEAR(glm::length(offset), c.expected, 0.05f);
  EXPECT_NEAR(glm::dot(glm::normalize(offset), ray), 1.0f, 1e-4f) << "on the orbit's own ray";
  EXPECT_NEAR(o.y, 20.0f, 1e-3f) << "the angles are the orbit's";
}

// The 0.3 m probe stops short of the wall; its ray rises at 20 degrees.
INSTANTIATE_TEST_SUITE_P(Walls, OrbitPullTest,
                         ::testing::Values(PullCase{0.0f, false, 6.0f}, PullCase{3.0f, false, (3.0f - 0.3f) / 0.9397f},
                                           PullCase{2.0f, true, (2.0f - 0.3f) / 0.9397f}, PullCase{8.0f, false, 6.0f}));

TEST_F(OrbitTest, TheGroundHeStandsOnDoesNotPullItIn) {
  SceneObject& ground = SceneObject::create("Ground");
  // A 1 m thick slab centred at y = -0.5 has its top at 0, level with the point being orbited, so
  // the probe starts right at its surface.
  ground.transform().setPosition({0.0f, -0.5f, 0.0f});
  ground.add<Collider>().size = {200.0f, 1.0f, 200.0f};
  camera.transform().setRotation(glm::angleAxis(glm::radians(-20.0f), kRight));
  auto& o = camera.add<MouseOrbitImproved>();
  o.target = &soldier.transform();
  o.distance = 6.0f;
  frames(3);
  EXPECT_NEAR(glm::distance(camera.transform().position(), soldier.transform().position()), 6.0f, 1e-3f);
}

TEST_F(OrbitTest, BacksOutGentlyOnceTheWayIsClear) {
  SceneObject& wall = SceneObject::create("Wall");
  wall.transform().setPosition({0.0f, 0.0f, 2.5f});
  wall.add<Collider>().size = {20.0f, 20.0f, 1.0f};
  auto& o = camera.add<MouseOrbitImproved>();
  o.target = &soldier.transform();
  o.distance = 6.0f;
  frames(3);
  const float near = glm::distance(camera.transform().position(), soldier.transform().position());
  EXPECT_LT(near, 2.5f);
  wall.setActive(false);
  // After 12 frames, 0.2 s, the camera must have moved out by more than 0.5 m and still be over
  // 0.5 m short of 6; a further second brings it all the way.
  frames(12);
  const float easing = glm::distance(camera.transform().position(), soldier.transform().position());
  EXPECT_GT(easing, near + 0.5f);
  EXPECT_LT(easing, 6.0f - 0.5f) << "not in one jump";
  frames(60);
  EXPECT_NEAR(glm::distance(camera.transform().position(), soldier.transform().position()), 6.0f, 1e-3f);
}

}  // namespace
