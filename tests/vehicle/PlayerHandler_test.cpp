/*
 * Drives the bus's trigger handlers and checks what they change: the parking gauge, interface,
 * cameras, sounds, coins and passengers. Many tests call the handlers directly, so two hundred
 * stays cost no simulated time, and then use run to let the delayed effects happen. One test
 * leaves the calls to the physics steps instead, to show that a kinematic bus still gets them. A
 * test begins with start, which loads the chosen mode and level and places the first bay; bay and
 * body then refer to objects of that loaded scene.
 */
#include "gameplay/GameplayFixture.h"
#include "platform/core/Application.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PlayerOptions.h"
#include "platform/render/MeshRenderer.h"

using platform::Collider;
using platform::SceneObject;

class PlayerHandlerTest : public GameplayFixture {
 protected:
  void start(int mode, int levelIndex) {
    // Mode and level are stored before the load because the scene is set up from them; the bay is
    // placed only once the scene exists.
    PlayerPrefsHandler::SelectedMode(mode);
    PlayerPrefsHandler::SelectedLevel(levelIndex);
    loadGameplay();
    step();
    layout().SettingParkingPosition(0);
  }
  Collider& bay() { return *scene.parkingPoint->get<Collider>(); }
  platform::RigidBody& body() { return *scene.buses[0]->get<platform::RigidBody>(); }
  void stays(int count) {
    for (int i = 0; i < count; ++i) bus().onTriggerStay(bay());
  }
  // Enters the active bay as bay number `number` and holds it to the end.
  void holdBay(int number) {
    // Entering adds one to the count, so it is set one short: for bay 3 it becomes 2 here and 3 on
    // entry.
    bus().parkingNumber = number - 1;
    bus().onTriggerEnter(bay());
    // Each stay adds 0.005, and the float sum is still just under 1 after 200, so it takes one
    // more to finish.
    stays(201);
  }
  // Indices of the passengers whose controller is enabled, in list order, which is how a release
  // shows itself.
  std::vector<int> released() {
    std::vector<int> found;
    for (std::size_t i = 0; i < layout().civilainsToPick.size(); ++i) {
      if (layout().civilainsToPick[i]->get<PassengerController>()->enabled()) found.push_back(static_cast<int>(i));
    }
    return found;
  }
};

TEST_F(PlayerHandlerTest, TheTwoHundredAndFirstStayHoldsTheBay) {
  start(0, 1);
  // Raised first, so that the check below proves the first stay takes the controls down.
  ui().gamePlayControlsPanel->setActive(true);
  bus().onTriggerEnter(bay());
  stays(1);
  EXPECT_TRUE(body().isKinematic());
  EXPECT_TRUE(shown(ui().parkingImgOutside));
  EXPECT_FALSE(shown(ui().gamePlayControlsPanel));
  stays(199);
  // Two hundred float additions of 0.005 end slightly below 1, so the bay is not yet held and the
  // gauge image still shows the raw amount.
  EXPECT_FLOAT_EQ(bus().parkingAmount, 0.99999922f);
  EXPECT_LE(bus().parkingAmount, 1.0f);
  EXPECT_EQ(ui().parkingImgFill->fillAmount(), bus().parkingAmount);
  EXPECT_TRUE(scene.parkingPoint->activeSelf());
  EXPECT_FALSE(shown(ui().blinkImg));

  // Set off the bay's centre to show the final stay moving the bus: x goes from 97 to 100 and z
  // from -52 to -50, while the height of 1.3 is kept.
  scene.buses[0]->transform().setPosition({97.0f, 1.3f, -52.0f});
  stays(1);
  EXPECT_FLOAT_EQ(bus().parkingAmount, 1.0049993f);
  EXPECT_FALSE(scene.parkingPoint->activeSelf());
  EXPECT_TRUE(shown(ui().blinkImg));
  EXPECT_FALSE(shown(ui().parkingImgOutside));
  const glm::vec3 at = scene.buses[0]->transform().position();
  EXPECT_FLOAT_EQ(at.x, 100.0f);
  EXPECT_FLOAT_EQ(at.y, 1.3f);
  EXPECT_FLOAT_EQ(at.z, -50.0f);
  EXPECT_EQ(released(), (std::vector<int>{0, 1}));
}

// Less motion: the bay is held and the door sequence runs, with no flash.
TEST_F(PlayerHandlerTest, LessMotionHoldsTheBayWithoutTheFlash) {
  platform::Application::setHeadless(true);
  platform::PlayerOptions options;
  options.reduceMotion = true;
  // Saved before the hold, so the option is already in force when the last stay would start the
  // flash.
  platform::PlayerOptions::save(options);
  start(0, 1);
  holdBay(1);
  EXPECT_FALSE(scene.parkingPoint->activeSelf());
  EXPECT_FALSE(shown(ui().blinkImg));
  // Past the half second at which the flash would have ended, so the cut scene camera must be on
  // by now.
  run(0.55f);
  EXPECT_FALSE(shown(ui().blinkImg));
  EXPECT_TRUE(scene.cutSceneCam->activeSelf());
  // Both settings outlive the scene and are put back for later tests; the EXPECT checks above do
  // not return early, so a failed one still reaches this.
  platform::PlayerOptions::reset();
  platform::Application::setHeadless(false);
}

TEST_F(PlayerHandlerTest, DoorSequenceAfterTheHoldThenAFreshGauge) {
  start(0, 1);
  // Camera and sound object are switched on beforehand, otherwise finding them off later would
  // prove nothing.
  scene.drivingCam->setActive(true);
  bus().vehicelAudioOff->setActive(true);
  holdBay(1);
  // The checks at 0.45 and 0.55 seconds bracket the moment when the flash ends and the cut scene
  // begins.
  run(0.45f);
  EXPECT_TRUE(shown(ui().blinkImg));
  EXPECT_TRUE(scene.drivingCam->activeSelf());
  run(0.1f);
  EXPECT_FALSE(shown(ui().blinkImg));
  EXPECT_FALSE(scene.drivingCam->activeSelf());
  EXPECT_FALSE(shown(bus().vehicelAudioOff));
  EXPECT_TRUE(scene.cutSceneCam->activeSelf());
  EXPECT_TRUE(sounds().doorClose->isPlaying());
  EXPECT_FALSE(sounds().doorOpen->isPlaying());
  EXPECT_TRUE(bus().parkOneTime);
  // At 1.05 seconds after the hold the gauge is empty and parkOneTime is cleared, ready for
  // another bay.
  run(0.5f);
  EXPECT_EQ(bus().parkingAmount, 0.0f);
  EXPECT_EQ(ui().parkingImgFill->fillAmount(), 0.0f);
  EXPECT_FALSE(bus().parkOneTime);
  EXPECT_TRUE(body().isKinematic()) << "the passengers give control back, not the bay";
  EXPECT_GT(scene.buses[0]->get<DoorAnimation>()->Door->transform().localPosition().x, 0.0f) << "door opening";
}

TEST_F(PlayerHandlerTest, PassengersReleasedByLevelAndBay) {
  struct Case {
    int level;
    int bay;
    std::vector<int> passengers;
  };
  // Levels 12 and 13 release the same passengers as 0 and 1. Level 1 splits its three over two
  // bays, and the third bay of level 5, its last, releases nobody.
  const Case cases[] = {
      {0, 1, {0, 1, 2}}, {12, 1, {0, 1, 2}}, {1, 1, {0, 1}}, {13, 1, {0, 1}}, {1, 2, {2}}, {5, 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level * 10 + c.bay);
    // Loading anew for each case keeps passengers released by the case before out of the result.
    start(0, c.level);
    holdBay(c.bay);
    EXPECT_EQ(released(), c.passengers);
  }
}

TEST_F(PlayerHandlerTest, EnteringTwiceCountsTheBayOnce) {
  start(0, 1);
  bus().onTriggerEnter(bay());
  bus().onTriggerExit(bay());
  bus().onTriggerEnter(bay());
  EXPECT_EQ(bus().parkingNumber, 1);
  // The entry is logged both times with the same number, although the bay is counted once.
  EXPECT_EQ(logCount("Parking :1"), 2);
  stays(5);
  bus().onTriggerExit(bay());
  // Five stays of 0.005 make 0.025, and the exit leaves that sum alone.
  EXPECT_FLOAT_EQ(bus().parkingAmount, 0.025f) << "leaving does not reset the hold";
}

TEST_F(PlayerHandlerTest, HeadingOnlyChangesTheLog) {
  start(0, 1);
  stays(3);
  EXPECT_EQ(logCount("ParkProperly"), 0);
  scene.buses[0]->transform().setRotation(platform::fromHeading(180.0f));
  stays(2);
  EXPECT_EQ(logCount("ParkProperly"), 2);
  // All five stays count towards the hold, the three at the first heading and the two at 180
  // degrees, though only the latter two are logged.
  EXPECT_FLOAT_EQ(bus().parkingAmount, 0.025f);
}

TEST_F(PlayerHandlerTest, LastBayCompletesTheLevelThreeSecondsLater) {
  struct Case {
    int mode;
    int level;
    int bays;
  };
  // Mode 1 finishes level 4 at its first bay, while mode 0 needs the third bay on level 5.
  for (const Case c : {Case{1, 4, 1}, Case{0, 5, 3}}) {
    SCOPED_TRACE(c.mode);
    PlayerPrefsHandler::CoinsEarned(0);
    PlayerPrefsHandler::UnlockedLevel(1);
    start(c.mode, c.level);
    holdBay(c.bays);
    EXPECT_TRUE(bus().levelComplete);
    // The panel must still be hidden at 2.9 seconds and be up at 3.1.
    run(2.9f);
    EXPECT_FALSE(shown(ui().levelCompletePanel));
    run(0.2f);
    EXPECT_TRUE(shown(ui().levelCompletePanel));
    EXPECT_EQ(PlayerPrefsHandler::CoinsEarned(), 500);
    // Time is returned to normal speed so that the next case's waits last as long as written.
    platform::Time::setScale(1.0f);
  }
}

TEST_F(PlayerHandlerTest, CoinBoxesAndCheckpointsPay) {
  start(0, 1);
  PlayerPrefsHandler::CoinsEarned(5);
  Collider& box = trigger("coin", "CoinBox");
  // The order of creation matters, because the handler picks children by index: the first stays
  // visible, the second and third are hidden.
  for (const char* part : {"Glow", "Coin", "Shadow"}) SceneObject::create(part, &box.object());
  bus().onTriggerEnter(box);
  const auto& parts = box.object().transform().children();
  EXPECT_TRUE(parts[0]->object().activeSelf());
  EXPECT_FALSE(parts[1]->object().activeSelf());
  EXPECT_FALSE(parts[2]->object().activeSelf());
  // A box pays 20, so 5 becomes 25, and the second entry below makes it 45.
  EXPECT_EQ(PlayerPrefsHandler::CoinsEarned(), 25);
  EXPECT_EQ(ui().coinsScoreTxt->text, "25");
  EXPECT_TRUE(sounds().coinPickSound->isPlaying());
  run(0.5f);
  bus().onTriggerEnter(box);
  EXPECT_EQ(PlayerPrefsHandler::CoinsEarned(), 45) << "within its last second it pays again";
  // This is 1.05 seconds after the first entry but only 0.55 after the second, so entering again
  // does not postpone the removal.
  run(0.55f);
  EXPECT_FALSE(box.object().activeSelf());

  Collider& gate = trigger("checkpoint", "CheckPoint");
  auto& mesh = gate.object().add<platform::MeshRenderer>();
  SceneObject& flash = SceneObject::create("Flash", &gate.object());
  flash.setActive(false);
  bus().onTriggerEnter(gate);
  EXPECT_TRUE(flash.activeSelf());
  EXPECT_FALSE(mesh.enabled());
  // A checkpoint pays 10 on top of the 45 from the box.
  EXPECT_EQ(PlayerPrefsHandler::CoinsEarned(), 55);
  EXPECT_EQ(ui().coinsScoreTxt->text, "55");
  EXPECT_TRUE(sounds().checkPointSound->isPlaying());
  run(1.05f);
  EXPECT_FALSE(gate.object().activeSelf());
}

TEST_F(PlayerHandlerTest, CheckpostOpensWhileInsideAndWaterFails) {
  start(0, 1);
  Collider& post = trigger("post", "checkpost");
  auto& barrier = post.object().add<platform::Animator>();
  barrier.kind = platform::Animator::Kind::Barrier;
  bus().onTriggerEnter(post);
  EXPECT_TRUE(barrier.getBool("checkpost"));
  EXPECT_TRUE(sounds().checkpost->isPlaying());
  bus().onTriggerExit(post);
  EXPECT_FALSE(barrier.getBool("checkpost"));

  PlayerPrefsHandler::CoinsEarned(0);
  bus().onTriggerEnter(trigger("lake", "Water"));
  EXPECT_TRUE(shown(ui().levelFailPanel));
  // Failing in the water still pays 150 coins, counted from the zero set above.
  EXPECT_EQ(PlayerPrefsHandler::CoinsEarned(), 150);
}

TEST_F(PlayerHandlerTest, DistanceReadoutOnceDriving) {
  start(0, 1);
  // A kinematic bus stays where it is during the step, so the distance worked out afterwards is
  // the one the readout used.
  body().setKinematic(true);
  ui().distRemaining->text = "unwritten";
  step();
  EXPECT_EQ(ui().distRemaining->text, "unwritten") << "no readout before driving";
  bus().parkingState = true;
  step();
  const float distance =
      glm::distance(scene.parkingPoint->transform().position(), scene.buses[0]->transform().position());
  EXPECT_EQ(ui().distRemaining->text, std::to_string(std::lround(distance)));
}

TEST_F(PlayerHandlerTest, OffRoadMapCameraFollowsTheBus) {
  start(1, 2);
  body().setKinematic(true);
  scene.buses[0]->transform().setPosition({12.0f, 1.0f, -7.0f});
  // Passes the new place on to the physics body, so the step starts from there and not from the
  // old pose.
  body().syncFromTransform();
  step();
  const glm::vec3 cam = scene.mapCam->transform().position();
  EXPECT_FLOAT_EQ(cam.x, 12.0f);
  // The camera takes x and z from the bus but keeps its own height of 50, whatever the bus's y.
  EXPECT_FLOAT_EQ(cam.y, 50.0f);
  EXPECT_FLOAT_EQ(cam.z, -7.0f);
}

// The bus turns kinematic at the first stay and must go on being seen by the
// static bay trigger every physics step until the 201st.
TEST_F(PlayerHandlerTest, PhysicsStepsHoldAKinematicBusAfterTwoHundredAndOneStays) {
  start(0, 1);
  // Driving: the soldier has boarded, and the entry point went with him.
  scene.buses[0]->child("BusEnterPoint")->setActive(false);
  // Brings the bay to the bus instead of driving there; the position must be changed before
  // SettingParkingPosition applies it.
  layout().vehicleParkPos[0]->setPosition(scene.buses[0]->transform().position());
  layout().SettingParkingPosition(0);
  bay().size = {6.0f, 6.0f, 14.0f};
  run(0.1f);
  EXPECT_EQ(bus().parkingNumber, 1);
  EXPECT_TRUE(body().isKinematic());
  // With 50 physics steps a second, 0.1 and 3.8 seconds give 195 steps, about 0.975 on the gauge.
  // The next 0.3 seconds add 15, which carries it past the 201st.
  run(3.8f);  // 195 steps since the bus was first seen
  EXPECT_TRUE(scene.parkingPoint->activeSelf());
  EXPECT_GT(bus().parkingAmount, 0.9f);
  run(0.3f);
  EXPECT_FALSE(scene.parkingPoint->activeSelf());
  EXPECT_TRUE(shown(ui().blinkImg));
  EXPECT_EQ(released(), (std::vector<int>{0, 1}));
}

// On foot the driving controls are down: W walks the soldier and must leave
// the parked bus in neutral.
TEST_F(PlayerHandlerTest, KeysDriveTheBusOnlyWhileItsControlsAreUp) {
  start(0, 0);
  auto& vehicle = *scene.buses[0]->get<platform::VehicleController>();
  struct Case {
    bool controls;
    int gear;
  };
  // The case with the controls down comes first, while the bus is still in neutral; the same input
  // must then engage first gear once they are up.
  for (const Case c : {Case{false, 0}, Case{true, 1}}) {
    SCOPED_TRACE(c.controls);
    ui().gamePlayControlsPanel->setActive(c.controls);
    platform::ScriptedInput::setDrive(1.0f, 0.0f, 0.0f);
    run(0.5f);
    EXPECT_EQ(vehicle.gear(), c.gear);
  }
  // Scripted input is static and would otherwise keep driving in the tests that follow.
  platform::ScriptedInput::clear();
}
