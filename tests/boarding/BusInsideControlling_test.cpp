/*
 * Checks how boarding turns a walking soldier into a driven bus. Most tests load the scene, run
 * ten frames so that the parked bus is already frozen, raise the entry trigger and then count
 * frames at 60 a second to look at the switches due at 0, 2, 3 and 4 seconds. Others cover foreign
 * triggers, a double touch, the sound setting, a paused game and a soldier with too few children.
 */
#include <algorithm>

#include "boarding/BoardingFixture.h"
#include "gameplay/PlayerPrefsHandler.h"
#include "platform/core/Time.h"
#include "platform/motion/Tween.h"

using namespace platform;

namespace {

// Six frames make 0.1 s, but the delay counts from the first frame, so the freeze shows on the
// seventh.
TEST_F(BoardingTest, TheParkedBusFreezesATenthOfASecondAfterTheFirstFrame) {
  load();
  frames(6);
  EXPECT_EQ(busBody().constraints(), RigidBody::None);
  frames(1);
  EXPECT_EQ(busBody().constraints(), RigidBody::FreezeAll);
}

TEST_F(BoardingTest, OtherTriggersStartNothing) {
  load();
  frames(10);
  auto& bay = SceneObject::create("bay");
  bay.setTag("Park");
  boarding().onTriggerEnter(bay.add<Collider>());
  // Five seconds, longer than the whole four-second timeline, so a boarding started by mistake
  // would have hidden the soldier by now.
  frames(300);
  EXPECT_TRUE(o.joystickPanel->activeSelf());
  EXPECT_TRUE(o.soldier->activeSelf());
  EXPECT_EQ(busBody().constraints(), RigidBody::FreezeAll);
}

TEST_F(BoardingTest, WalkingIntoTheEntryPointBoardsOnceOnly) {
  load();
  frames(10);
  EXPECT_TRUE(o.joystickPanel->activeSelf());
  // Both of the soldier's colliders reach the entry point in the same step.
  o.soldier->transform().setPosition(kEntryPoint);
  // Two frames, because a single one may pass without a physics step and so without a trigger.
  frames(2);
  EXPECT_FALSE(o.joystickPanel->activeSelf()) << "the physics step raised the trigger";
  // Steps out and back in, to show that a later visit does not start boarding again either.
  o.soldier->transform().setPosition({0.0f, 0.0f, 0.0f});
  frames(5);
  o.soldier->transform().setPosition(kEntryPoint);
  frames(5);
  // The line is written when the soldier's model is hidden, so its count equals the number of
  // times boarding began.
  EXPECT_EQ(std::count(log.begin(), log.end(), "childGun"), 1);
}

// No frame runs between the touch and the checks, so everything expected here has to happen inside
// the trigger call itself.
TEST_F(BoardingTest, AtZeroSecondsWalkingEndsAndTheCutSceneBegins) {
  load();
  frames(10);
  touchEntryPoint();
  EXPECT_FALSE(o.joystickPanel->activeSelf());
  EXPECT_TRUE(o.doorOpen->isPlaying());
  EXPECT_EQ(Tween::running(), 2) << "both door leaves move";
  EXPECT_FALSE(o.robotCam->activeSelf());
  EXPECT_TRUE(o.dummyDriver->activeSelf());
  ASSERT_NE(o.dummyDriver->get<PathMover>()->path(), nullptr);
  EXPECT_EQ(o.dummyDriver->get<PathMover>()->path()->waypoints, o.bus->get<PlayerHandler>()->driverPath.waypoints);
  EXPECT_FALSE(o.soldierModel->activeSelf());
  EXPECT_NE(std::find(log.begin(), log.end(), "childGun"), log.end());
  EXPECT_TRUE(o.cutSceneCam->activeSelf());
  EXPECT_FALSE(o.entryPoint->object().activeSelf()) << "cannot trigger a second time";
  EXPECT_FALSE(o.footSound->get<AudioSource>()->enabled());
  EXPECT_TRUE(o.footSound->activeSelf());
  EXPECT_EQ(busBody().constraints(), RigidBody::FreezeAll);
}

TEST_F(BoardingTest, TheTimelineSwitchesAtTwoThreeAndFourSeconds) {
  load();
  frames(10);
  touchEntryPoint();
  PlayerHandler& bus = *o.bus->get<PlayerHandler>();

  // Frames are counted from the touch: 119 is one short of 2 s, and the next one reaches it. The
  // two later blocks do the same around 180 frames (3 s) and 240 frames (4 s).
  frames(119);
  EXPECT_EQ(busBody().constraints(), RigidBody::FreezeAll) << "frozen until 2 s";
  // The opening takes one second, so by now it has long finished and the leaf rests at its open
  // position.
  EXPECT_EQ(o.leaf->transform().localPosition(), glm::vec3(1.0f, 0.0f, 0.0f)) << "the door stands open";
  frames(1);
  EXPECT_EQ(busBody().constraints(), RigidBody::None);
  EXPECT_FALSE(o.controlsPanel->activeSelf());

  frames(59);
  EXPECT_FALSE(o.controlsPanel->activeSelf());
  EXPECT_FALSE(bus.parkingState);
  // The camera has no target until the 3 s step, which is also when it is switched on.
  EXPECT_FALSE(o.drivingCam->get<VehicleCamera>()->target);
  frames(1);
  EXPECT_EQ(o.leaf->transform().localPosition(), glm::vec3(0.0f)) << "closed again after its second";
  EXPECT_TRUE(o.controlsPanel->activeSelf());
  EXPECT_FALSE(o.cutSceneCam->activeSelf());
  EXPECT_TRUE(o.drivingCam->activeSelf());
  EXPECT_EQ(o.drivingCam->get<VehicleCamera>()->target.get(), o.bus) << "the selected vehicle, not entry 0";
  EXPECT_TRUE(o.parkingPoint->activeSelf()) << "bay 0 is marked";
  EXPECT_EQ(o.parkingPoint->transform().position(), o.bay0->transform().position());
  EXPECT_TRUE(o.arrows0->activeSelf());
  EXPECT_TRUE(bus.parkingState);
  EXPECT_TRUE(o.soldier->activeSelf());

  frames(59);
  EXPECT_TRUE(o.soldier->activeSelf());
  // The bus stays silent for the whole cut scene and is heard from the step that removes the
  // soldier.
  EXPECT_FALSE(o.busSounds->activeSelf());
  frames(1);
  EXPECT_FALSE(o.soldier->activeSelf());
  EXPECT_FALSE(o.footSound->activeSelf());
  EXPECT_TRUE(o.busSounds->activeSelf());
}

// The stored setting reads backwards: 0 means sound is on and 1 means it is off.
struct SoundCase {
  int soundOnOff;
  bool busSoundsOn;
};

class BoardingSoundTest : public BoardingTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(BoardingSoundTest, BusSoundsEndOnOnlyWhenSoundIsOn) {
  // Stored before load(), so the setting is in place before any of the scene's components run.
  PlayerPrefsHandler::SoundOnOff(GetParam().soundOnOff);
  load();
  frames(10);
  touchEntryPoint();
  // 240 frames are 4 s, the last step of the timeline, where the bus sounds are decided.
  frames(240);
  EXPECT_FALSE(o.soldier->activeSelf());
  EXPECT_EQ(o.busSounds->activeSelf(), GetParam().busSoundsOn);
}

INSTANTIATE_TEST_SUITE_P(Settings, BoardingSoundTest, ::testing::Values(SoundCase{0, true}, SoundCase{1, false}));

// One second passes, then ten seconds of frames at time scale 0, then one more second. The 2 s
// step must fire only after the last part, which shows that the waits follow scaled time.
TEST_F(BoardingTest, APausedBoardingWaitsForTheGameToResume) {
  load();
  frames(10);
  touchEntryPoint();
  frames(60);
  Time::setScale(0.0f);
  frames(600);
  EXPECT_EQ(busBody().constraints(), RigidBody::FreezeAll);
  EXPECT_FALSE(o.controlsPanel->activeSelf());
  Time::setScale(1.0f);
  frames(60);
  EXPECT_EQ(busBody().constraints(), RigidBody::None);
}

TEST_F(BoardingTest, ASoldierWithoutASecondChildSaysSo) {
  load();
  frames(10);
  // All three later children have to go. If only the model were detached, the next child would
  // move up to second place and be hidden instead.
  o.soldierModel->transform().setParent(nullptr);
  o.footSound->transform().setParent(nullptr);
  o.soldier->child("Feet")->transform().setParent(nullptr);
  touchEntryPoint();
  EXPECT_NE(std::find(log.begin(), log.end(), "The driver on foot has no second child to hide."), log.end());
  EXPECT_TRUE(o.cutSceneCam->activeSelf()) << "the rest of the step still runs";
}

}  // namespace
