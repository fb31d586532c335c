/*
 * Checks walking on foot: how the stick's push becomes animation speed, footstep pitch, movement
 * and facing. A test calls setUp() to wire a soldier, a stick and an orbit camera together, sets
 * the stick through scripted input and runs frames, then reads the animator, the sound and the
 * transforms. The heading comes from the soldier's placed yaw at first and later from the camera,
 * which is why some tests let a second pass before they push.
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
#include "platform/physics/RigidBody.h"
#include "scenery/FrameFixture.h"

using namespace platform;

namespace {

class WalkTest : public FrameTest {
 protected:
  std::vector<std::string> log;
  SceneObject& soldier = SceneObject::create("driver");
  SceneObject& model = SceneObject::create("Model", &soldier);  // above the posed parts
  Joystick& stick = SceneObject::create("leftJoystick").add<Joystick>();
  SceneObject& camera = SceneObject::create("robotCam");
  // Null until setUp() has run; animator() and steps() go through it, so they need setUp() first.
  LeftJoystickPlayerController* walker = nullptr;

  WalkTest() {
    Log::setSink([this](const std::string& line) { log.push_back(line); });
  }
  void TearDown() override {
    // Scripted input outlives the test object, so a push left in place would carry into the next
    // test.
    ScriptedInput::clear();
    Log::setSink({});
    FrameTest::TearDown();
  }
  // The soldier as the level sets it up, facing `heading`, the camera behind it.
  LeftJoystickPlayerController& setUp(float heading = 0.0f) {
    // The tests call this themselves; it is not the framework's SetUp hook, which differs in case.
    soldier.transform().setRotation(fromHeading(heading));
    soldier.add<RigidBody>().setKinematic(true);
    auto& animator = soldier.add<Animator>();
    auto& steps = soldier.add<AudioSource>();
    steps.clip = SoundBank::get("footstep");
    steps.loop = true;
    // Same heading as the soldier, so following the camera causes no turn until a test moves it.
    camera.transform().setRotation(fromHeading(heading));
    camera.add<MouseOrbitImproved>().target = &soldier.transform();
    walker = &soldier.add<LeftJoystickPlayerController>();
    // The references are filled in after the component is added but before any frame runs. The
    // walker looks for them on its first frame and logs those it lacks.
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
  // Added without a body, stick or rotation target, to draw out all three messages.
  auto& bare = soldier.add<LeftJoystickPlayerController>();
  frames(1);
  const std::vector<std::string> expected{"A RigidBody component is required on this game object.",
                                          "The left joystick is not attached.",
                                          "The target rotation game object is not attached."};
  // Compares the whole log, so the order of the messages counts and any extra line fails the test.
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

struct PushCase {
  glm::vec2 stick;
  float speed;  // the animator's "speed", the shaped push
};

class PushTest : public WalkTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(PushTest, ShapesThePushIntoSpeedAndFootstepPitch) {
  // The first frame lets the walker start before the stick moves; the three after the push leave
  // room for at least one physics step.
  setUp();
  frames(1);
  ScriptedInput::setStick(GetParam().stick.x, GetParam().stick.y);
  frames(3);
  EXPECT_TRUE(animator().getBool("walk"));
  EXPECT_NEAR(animator().getFloat("speed"), GetParam().speed, 1e-3f);
  EXPECT_TRUE(steps().isPlaying());
  // Pitch is the shaped push plus 0.8, so a full push plays at 1.8 and a half push at 1.3.
  EXPECT_NEAR(steps().pitch, GetParam().speed + 0.8f, 1e-3f);
}

// Direction does not change the sign of the speed. The diagonal cases have length 1 but expect
// about 0.707, so the speed is not the stick's length; the larger component's size fits all five
// cases.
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
  // Measured after the first frame, so the distance covers exactly the 60 frames, one second, that
  // follow the push.
  const glm::vec3 start = soldier.transform().position();
  ScriptedInput::setStick(0.0f, 1.0f);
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
  // The model's local rotation is read because the model turns inside the soldier's frame while
  // the soldier keeps his own heading.
  const glm::vec3 facing = model.transform().localRotation() * kForward;
  EXPECT_NEAR(facing.x, 1.0f, 1e-3f);
  EXPECT_NEAR(soldier.transform().position().z, 0.0f, 1e-3f);
  EXPECT_GT(soldier.transform().position().x, 30.0f) << "walks to its right";
}

TEST_F(WalkTest, HeadingFollowsTheCameraOnlyWhileTheStickIsPushed) {
  setUp(0.0f);
  // The heading is taken from the placed yaw one second in. Running 70 frames gets past that, so
  // it cannot interfere with the turn tested below.
  frames(70);  // past InvokeRun
  // Turns the camera by writing its yaw directly, without going through an input axis.
  MouseOrbitImproved::instance()->x = 90.0f;
  frames(60);
  EXPECT_NEAR(headingOf(soldier.transform().forward()), 0.0f, 1e-3f) << "stick released: no turn";
  ScriptedInput::setStick(0.0f, 1.0f);
  // Two seconds for the turn to settle; the wider tolerance of 0.1 degrees allows for a gradual
  // approach.
  frames(120);
  EXPECT_NEAR(walker->tempRotation, 90.0f, 0.1f);
  EXPECT_NEAR(headingOf(soldier.transform().forward()), 90.0f, 0.1f);
}

TEST_F(WalkTest, TheHeadingStartsFromThePlacedYawAfterOneSecond) {
  setUp(45.0f);
  // Just under a second, so the heading still has its initial zero; two more frames go past the
  // mark.
  frames(59);
  EXPECT_EQ(walker->tempRotation, 0.0f);
  frames(2);
  EXPECT_NEAR(walker->tempRotation, 45.0f, 1e-3f);
}

}  // namespace
