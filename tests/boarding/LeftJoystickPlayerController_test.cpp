/*
 * Steps a soldier with the walking controller through simulated frames, with a scripted stick as
 * input, and checks what comes out: animator values, footstep sound, position, model facing and
 * heading. The fixture creates the bare scene objects and captures log lines; `setUp` then adds
 * the components and wires the references, and must run before `animator` or `steps`, which read
 * through `walker`. The parameterised fixtures add a table of stick pushes and a table of
 * obstacles.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "boarding/LeftJoystickPlayerController.h"
#include "boarding/MouseOrbitImproved.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Joystick.h"
#include "platform/input/ScriptedInput.h"
#include "platform/motion/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "scenery/FrameFixture.h"

using namespace platform;

namespace {

class WalkTest : public FrameTest {
 protected:
  std::vector<std::string> log;
  SceneObject& soldier = SceneObject::create("driver");
  // Members are initialised in order of declaration, so the soldier exists by the time it is
  // passed as the parent here.
  SceneObject& model = SceneObject::create("Model", &soldier);  // above the posed parts
  Joystick& stick = SceneObject::create("leftJoystick").add<Joystick>();
  SceneObject& camera = SceneObject::create("robotCam");
  LeftJoystickPlayerController* walker = nullptr;

  WalkTest() {
    Log::setSink([this](const std::string& line) { log.push_back(line); });
  }
  // The log sink holds this fixture's address and the scripted stick is kept outside it, so both
  // are reset before the base tears down.
  void TearDown() override {
    ScriptedInput::clear();
    Log::setSink({});
    FrameTest::TearDown();
  }
  // The soldier as the level sets it up, facing `heading`, the camera behind it.
  LeftJoystickPlayerController& setUp(float heading = 0.0f) {
    soldier.transform().setRotation(fromHeading(heading));
    soldier.add<RigidBody>().setKinematic(true);
    auto& animator = soldier.add<Animator>();
    auto& steps = soldier.add<AudioSource>();
    steps.clip = SoundBank::get("footstep");
    steps.loop = true;
    // The camera's rotation is set before the orbit is added because the orbit takes its starting
    // angles from it. With the same heading as the soldier, following the camera does not turn
    // him.
    camera.transform().setRotation(fromHeading(heading));
    camera.add<MouseOrbitImproved>().target = &soldier.transform();
    walker = &soldier.add<LeftJoystickPlayerController>();
    walker->leftJoystick = &stick;
    walker->rotationTarget = &model.transform();
    walker->animator = &animator;
    walker->walkingsound = &steps;
    return *walker;
  }
  Animator& animator() const { return *walker->animator; }
  AudioSource& steps() const { return *walker->walkingsound; }
};

TEST_F(WalkTest, MissingReferencesAreNamedAndTheRestGoesOn) {
  auto& bare = soldier.add<LeftJoystickPlayerController>();
  frames(1);
  const std::vector<std::string> expected{"A RigidBody component is required on this game object.",
                                          "The left joystick is not attached.",
                                          "The target rotation game object is not attached."};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(LeftJoystickPlayerController::instance(), &bare);
  frames(10);
  EXPECT_EQ(log.size(), 3u) << "said once, and nothing breaks";
}

TEST_F(WalkTest, AFullySetUpSoldierSaysNothing) {
  setUp();
  frames(2);
  EXPECT_TRUE(log.empty());
  EXPECT_NE(walker->rigidBody, nullptr);
}

// The expected speed is the larger of the two axes with its sign dropped, not the length of the
// push: (0.707, 0.707) has length 1 but gives 0.707, and (-0.5, 0) gives 0.5.
struct PushCase {
  glm::vec2 stick;
  float speed;  // the animator's "speed", the shaped push
};

class PushTest : public WalkTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(PushTest, ShapesThePushIntoSpeedAndFootstepPitch) {
  setUp();
  frames(1);
  ScriptedInput::setStick(GetParam().stick.x, GetParam().stick.y);
  frames(3);
  EXPECT_TRUE(animator().getBool("walk"));
  EXPECT_NEAR(animator().getFloat("speed"), GetParam().speed, 1e-3f);
  EXPECT_TRUE(steps().isPlaying());
  EXPECT_NEAR(steps().pitch, GetParam().speed + 0.8f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Sticks, PushTest,
                         ::testing::Values(PushCase{{1.0f, 0.0f}, 1.0f}, PushCase{{0.0f, 1.0f}, 1.0f},
                                           PushCase{{-0.5f, 0.0f}, 0.5f},
                                           PushCase{{0.70710678f, 0.70710678f}, 0.70710678f},
                                           PushCase{{-0.70710678f, -0.70710678f}, 0.70710678f}));

TEST_F(WalkTest, ReleasingTheStickStopsAtOnce) {
  setUp();
  ScriptedInput::setStick(1.0f, 0.0f);
  frames(5);
  ASSERT_TRUE(steps().isPlaying());
  ScriptedInput::setStick(0.0f, 0.0f);
  frames(2);  // one frame of 1/60 s may hold no physics step
  EXPECT_FALSE(animator().getBool("walk"));
  EXPECT_EQ(animator().getFloat("speed"), 0.0f);
  EXPECT_FALSE(steps().isPlaying());
}

TEST_F(WalkTest, StraightUpWalksForwardAtSpeedSquared) {
  setUp(0.0f);
  frames(1);
  const glm::vec3 start = soldier.transform().position();
  ScriptedInput::setStick(0.0f, 1.0f);
  // Sixty frames are one second, so the distance moved is also the speed; the 0.75 leeway is about
  // 0.02 s of walking at 36 units a second.
  frames(60);
  const glm::vec3 moved = soldier.transform().position() - start;
  EXPECT_NEAR(moved.x, 0.0f, 1e-3f);
  EXPECT_LT(moved.z, 0.0f) << "forward is -Z";
  // 36 units a second, give or take the step that lands after the frame.
  EXPECT_NEAR(-moved.z, 36.0f, 0.75f);
}

TEST_F(WalkTest, TheBodyModelFacesTheStickInTheSoldiersFrame) {
  setUp(0.0f);
  ScriptedInput::setStick(1.0f, 0.0f);
  frames(60);
  const glm::vec3 facing = model.transform().localRotation() * kForward;
  EXPECT_NEAR(facing.x, 1.0f, 1e-3f);
  EXPECT_NEAR(soldier.transform().position().z, 0.0f, 1e-3f);
  EXPECT_GT(soldier.transform().position().x, 30.0f) << "walks to its right";
}

TEST_F(WalkTest, HeadingFollowsTheCameraOnlyWhileTheStickIsPushed) {
  setUp(0.0f);
  frames(70);  // past InvokeRun
  // The orbit's angle is written directly, so the camera has turned while the stick is still at
  // rest; the soldier's heading must stay at 0 until the stick is pushed.
  MouseOrbitImproved::instance()->x = 90.0f;
  frames(60);
  EXPECT_NEAR(headingOf(soldier.transform().forward()), 0.0f, 1e-3f) << "stick released: no turn";
  ScriptedInput::setStick(0.0f, 1.0f);
  frames(120);
  EXPECT_NEAR(walker->tempRotation, 90.0f, 0.1f);
  EXPECT_NEAR(headingOf(soldier.transform().forward()), 90.0f, 0.1f);
}

TEST_F(WalkTest, TheHeadingStartsFromThePlacedYawAfterOneSecond) {
  setUp(45.0f);
  // 59 frames are about 0.983 s and 61 about 1.017 s, so the two checks lie on either side of the
  // one-second mark.
  frames(59);
  EXPECT_EQ(walker->tempRotation, 0.0f);
  frames(2);
  EXPECT_NEAR(walker->tempRotation, 45.0f, 1e-3f);
}

TEST_F(WalkTest, PushedInTheFirstSecondHeSetsOffTheWayHeWasPlaced) {
  setUp(90.0f);
  ScriptedInput::setStick(0.0f, 0.3f);
  // The 50 frames, about 0.83 s, end before the one-second mark at which the placed yaw is taken
  // over. Checking on each frame catches a brief swing away from east that the final position
  // could hide.
  for (int i = 0; i < 50; ++i) {
    frames(1);
    ASSERT_NEAR(headingOf(soldier.transform().forward()), 90.0f, 0.5f) << "frame " << i;
  }
  EXPECT_GT(soldier.transform().position().x, 8.0f) << "east, the way he faced";
  EXPECT_NEAR(soldier.transform().position().z, 0.0f, 0.05f);
}

// What stands in his way, 5 m ahead (north, -Z) and running east-west;
// he walks north with the stick up, or north-east.
struct BlockCase {
  // Also names the scene object and the test case, so it must be unique within the table and made
  // of letters, digits or underscores.
  const char* what;
  const char* tag;
  bool trigger;
  bool body;       // on a frozen rigid body, as the parked bus is
  float height;    // of the box, standing on the ground
  glm::vec2 push;  // the stick
  bool stops;      // at the near face, else he walks on through
  bool slides;     // east along the face
};

class BlockTest : public WalkTest, public ::testing::WithParamInterface<BlockCase> {
 protected:
  // The soldier's capsule as the level gives him one.
  void giveCapsule() {
    auto& capsule = soldier.add<Collider>();
    capsule.shape = Collider::Shape::Capsule;
    capsule.radius = 0.35f;
    capsule.height = 1.8f;
    capsule.center = {0.0f, 0.9f, 0.0f};
  }
  void wall(const BlockCase& c) {
    SceneObject& w = SceneObject::create(c.what);
    w.setTag(c.tag);
    // The box is 1 m deep and centred at z = -5.5, so its near face is at -5; raising its centre
    // by half the height stands it on y = 0.
    w.transform().setPosition({0.0f, 0.0f, -5.5f});
    auto& box = w.add<Collider>();
    box.size = {40.0f, c.height, 1.0f};
    box.center = {0.0f, c.height * 0.5f, 0.0f};
    box.isTrigger = c.trigger;
    if (c.body) w.add<RigidBody>().setConstraints(RigidBody::FreezeAll);
  }
};

TEST_P(BlockTest, IsStoppedAsABodyWouldBeAndSlidesAlongWhatStopsHim) {
  const BlockCase& c = GetParam();
  setUp(0.0f);
  giveCapsule();
  wall(c);
  frames(2);
  ScriptedInput::setStick(c.push.x, c.push.y);
  frames(90);
  const glm::vec3 at = soldier.transform().position();
  if (c.stops) {
    // The capsule's centre stops one radius short of the face: -5 + 0.35 = -4.65.
    EXPECT_NEAR(at.z, -5.0f + 0.35f, 0.05f) << c.what << ": his capsule against the near face";
  } else {
    EXPECT_LT(at.z, -8.0f) << c.what << ": walked on through";
  }
  if (c.slides) {
    // 7.6 m/s each way: about 4.6 m east when he meets it, 11.4 m by the end.
    EXPECT_GT(at.x, 10.0f) << c.what << ": slid along it";
  }
  EXPECT_NEAR(at.y, 0.0f, 1e-4f) << c.what;
}

// The tag decides what a trigger does: one tagged Water stops him like a solid, while the
// CheckPoint one lets him through. Among solids, the 0.15 m kerb does not stop him and the 2 m
// fence does. The diagonal pushes test sliding, as a straight one gives no sideways movement.
INSTANTIATE_TEST_SUITE_P(
    Obstacles, BlockTest,
    ::testing::Values(BlockCase{"Fence", "Untagged", false, false, 2.0f, {0.0f, 0.3f}, true, false},
                      BlockCase{"Bus", "Player", false, true, 3.0f, {0.0f, 0.3f}, true, false},
                      BlockCase{"Wall", "Untagged", false, false, 3.0f, {0.3f, 0.3f}, true, true},
                      BlockCase{"Water", "Water", true, false, 2.0f, {0.0f, 0.3f}, true, false},
                      BlockCase{"Pond", "Water", true, false, 2.0f, {0.3f, 0.3f}, true, true},
                      BlockCase{"CheckPoint", "CheckPoint", true, false, 3.0f, {0.0f, 0.3f}, false, false},
                      BlockCase{"Kerb", "Untagged", false, false, 0.15f, {0.0f, 0.3f}, false, false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(BlockTest, WalksAwayFromAWallHeStandsAgainst) {
  setUp(0.0f);
  giveCapsule();
  wall({"Fence", "Untagged", false, false, 2.0f, {}, true, false});
  // At z = -4.63 the front of the capsule is at -4.98, 2 cm from the face, so a contact check that
  // ignored direction would hold him here.
  soldier.transform().setPosition({0.0f, 0.0f, -4.63f});
  frames(2);
  ScriptedInput::setStick(0.0f, -0.3f);
  frames(30);
  EXPECT_GT(soldier.transform().position().z, -1.0f) << "backs off freely";
}

}  // namespace
