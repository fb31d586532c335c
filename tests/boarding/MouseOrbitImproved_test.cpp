/*
 * Checks the orbit camera: its angle clamping, the angles it starts from, its place behind the
 * target and its behaviour without one. The clamp is tested as a plain function on a table of
 * angles. The other tests add the component to a camera object, run at least one frame so that it
 * can start, and then read its angles or position.
 */
#include "boarding/MouseOrbitImproved.h"
#include "platform/core/Input.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"
#include "scenery/FrameFixture.h"

using namespace platform;

namespace {

class OrbitTest : public FrameTest {
 protected:
  SceneObject& soldier = SceneObject::create("driver");
  SceneObject& camera = SceneObject::create("robotCam");
  // Looks the component up on each call, so a test has to add it to the camera first.
  MouseOrbitImproved& orbit() { return *camera.get<MouseOrbitImproved>(); }
};

struct ClampCase {
  float angle, expected;
};

class ClampAngleTest : public ::testing::TestWithParam<ClampCase> {};

TEST_P(ClampAngleTest, WrapsOnceThenClamps) {
  EXPECT_FLOAT_EQ(MouseOrbitImproved::ClampAngle(GetParam().angle, -20.0f, 80.0f), GetParam().expected);
}

// With limits -20 and 80, -370 gains 360 and stays at -10, 370 loses 360 and gives 10, and -380
// lands on the limit itself. Exactly -360 is not wrapped: it is clamped straight to -20, where
// wrapping would have given 0.
INSTANTIATE_TEST_SUITE_P(Angles, ClampAngleTest,
                         ::testing::Values(ClampCase{30.0f, 30.0f}, ClampCase{-45.0f, -20.0f}, ClampCase{95.0f, 80.0f},
                                           ClampCase{-370.0f, -10.0f}, ClampCase{370.0f, 10.0f},
                                           ClampCase{-380.0f, -20.0f}, ClampCase{-360.0f, -20.0f}));

TEST_F(OrbitTest, StartsFromTheCamerasOwnAnglesAndLocksItsBodysRotation) {
  // Heading first, then pitch about the camera's own right axis. The negative angle tips the view
  // down, which the component reports as a positive 15.
  camera.transform().setRotation(fromHeading(30.0f) * glm::angleAxis(glm::radians(-15.0f), kRight));
  auto& body = camera.add<RigidBody>();
  camera.add<MouseOrbitImproved>();
  frames(1);
  EXPECT_EQ(MouseOrbitImproved::instance(), &orbit());
  EXPECT_NEAR(orbit().GetX(), 30.0f, 1e-3f);
  EXPECT_NEAR(orbit().GetY(), 15.0f, 1e-3f) << "positive looking down";
  EXPECT_EQ(orbit().rigidbody, &body);
  // Masked, so that other constraint bits on the body do not matter.
  EXPECT_EQ(body.constraints() & RigidBody::FreezeRotation, RigidBody::FreezeRotation);
}

TEST_F(OrbitTest, SitsBehindItsTargetAtItsDistance) {
  soldier.transform().setPosition({3.0f, 0.0f, 4.0f});
  camera.transform().setRotation(fromHeading(90.0f) * glm::angleAxis(glm::radians(-30.0f), kRight));
  camera.add<MouseOrbitImproved>().target = &soldier.transform();
  frames(2);
  const glm::vec3 offset = camera.transform().position() - soldier.transform().position();
  // The test sets no distance, so 5 is the component's default. Looking east and 30 degrees down,
  // a point straight behind the view lies about 4.33 west of the target and 2.5 above it.
  EXPECT_NEAR(glm::length(offset), 5.0f, 1e-4f);
  EXPECT_NEAR(headingOf(camera.transform().forward()), 90.0f, 1e-3f);
  EXPECT_LT(offset.x, 0.0f) << "behind a target it looks east at";
  EXPECT_GT(offset.y, 0.0f) << "above, looking down";
}

TEST_F(OrbitTest, PitchStaysWithinItsLimitsHoweverFarItIsDragged) {
  camera.add<MouseOrbitImproved>().target = &soldier.transform();
  frames(1);
  for (float push : {1.0f, -1.0f}) {
    Input::setAxis(GamepadAxis::RightY, push);
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 600; ++i) {
      frames(1);
      // Extremes are taken on every frame, so a brief overshoot during the drag is caught as well
      // as a wrong final angle.
      lowest = std::min(lowest, orbit().y);
      highest = std::max(highest, orbit().y);
    }
    EXPECT_GE(lowest, -20.0f);
    EXPECT_LE(highest, 80.0f);
    // Either limit will do, so the test does not fix which stick direction looks up.
    EXPECT_TRUE(orbit().y == -20.0f || orbit().y == 80.0f) << "pinned at a limit, at " << orbit().y;
  }
}

TEST_F(OrbitTest, WithoutATargetItStaysPut) {
  camera.transform().setPosition({1.0f, 2.0f, 3.0f});
  camera.add<MouseOrbitImproved>();
  Input::setAxis(GamepadAxis::RightX, 1.0f);
  frames(10);
  EXPECT_EQ(camera.transform().position(), glm::vec3(1.0f, 2.0f, 3.0f));
  // The yaw stays at zero too: without a target, the pushed axis is not even added to the angles.
  EXPECT_EQ(orbit().x, 0.0f);
}

}  // namespace
