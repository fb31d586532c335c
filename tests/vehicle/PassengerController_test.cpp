/*
 * Follows passengers through a stop: released when the bus has held its bay, seated one by one,
 * ticked off on a list and, at the last bay, sent out again. The tests call the trigger and seat
 * methods directly instead of waiting for figures to walk, then let game time run to see the
 * delayed steps. Those steps are timed from the seat that completes a group, so the waits in a
 * test add up and their order matters. The passenger count, the list and the bus are shared by all
 * passengers of a level.
 */
#include "gameplay/GameplayFixture.h"

using platform::SceneObject;

class PassengerControllerTest : public GameplayFixture {
 protected:
  // The level must be selected before the scene loads, and one step lets the loaded objects start.
  // The parking point is then put at the first bay.
  void start(int levelIndex) {
    PlayerPrefsHandler::SelectedLevel(levelIndex);
    loadGameplay();
    step();
    layout().SettingParkingPosition(0);
  }
  platform::Collider& bay() { return *scene.parkingPoint->get<platform::Collider>(); }
  // The bus enters the marked bay and holds it; the door opens half a second later.
  void holdBay() {
    bus().onTriggerEnter(bay());
    // The bus is held by repeated calls, not by time, so the handler is called directly as often
    // as the stop needs. The second that follows covers the door's delay.
    for (int i = 0; i < 201; ++i) bus().onTriggerStay(bay());
    run(1.0f);
  }
  PassengerController& passenger(int i) {
    return *layout().civilainsToPick[static_cast<std::size_t>(i)]->get<PassengerController>();
  }
  bool rowShown(int k) { return shown(ui().passanger[static_cast<std::size_t>(k)]); }
  bool tickShown(int k) { return shown(ui().check[static_cast<std::size_t>(k)]); }
  // The ticks rest at a scale of 0.2, so a larger value means that one has begun to grow.
  static float scaleOf(SceneObject* o) { return o->transform().localScale().x; }
  platform::RigidBody& body() { return *scene.buses[0]->get<platform::RigidBody>(); }

  // The stop is over: controls, cameras and sounds are back and the bus is free.
  void expectControlReturned() {
    EXPECT_TRUE(shown(ui().gamePlayControlsPanel));
    EXPECT_TRUE(scene.drivingCam->activeSelf());
    EXPECT_TRUE(shown(bus().vehicelAudioOff));
    EXPECT_FALSE(scene.cutSceneCam->activeSelf());
    EXPECT_FALSE(body().isKinematic());
    EXPECT_TRUE(sounds().doorClose->isPlaying());
  }
};

TEST_F(PassengerControllerTest, ReleasedPassengerWalksItsPath) {
  start(0);
  holdBay();
  PassengerController& p = passenger(0);
  EXPECT_TRUE(p.ActiveNow);
  EXPECT_TRUE(p.walk);
  EXPECT_EQ(p.levelNo, 0);
  EXPECT_EQ(p.Bus, scene.buses[0]);
  EXPECT_EQ(p.thisInstance, &p.object());
  EXPECT_TRUE(p.animator->getBool("walk"));
  EXPECT_FALSE(p.animator->getBool("sitt"));
  EXPECT_TRUE(p.object().get<platform::PathMover>()->isMoving());
}

TEST_F(PassengerControllerTest, SingleStopShowsTheListAtTheThirdSeatAndEndsTheStop) {
  start(0);
  holdBay();
  // Two of the three are seated, so the count rises but the list stays closed.
  passenger(0).SitNow();
  passenger(1).SitNow();
  EXPECT_EQ(level().passengerNo, 2);
  EXPECT_FALSE(shown(ui().passangerList));
  EXPECT_FALSE(rowShown(0));
  passenger(2).SitNow();
  EXPECT_EQ(level().passengerNo, 3);
  EXPECT_TRUE(shown(ui().passangerList));
  for (int k = 0; k < 3; ++k) {
    EXPECT_TRUE(rowShown(k)) << k;
    EXPECT_TRUE(tickShown(k)) << k;
    EXPECT_EQ(ui().passanger[static_cast<std::size_t>(k)]->sprite, ui().name[static_cast<std::size_t>(k)]);
  }
  EXPECT_EQ(logCount("PassengerNo :3"), 0) << "single-stop levels log no count";

  PassengerController& last = passenger(2);
  // Counted from the third seat, the checks fall at 1.05, 1.65, 2.75 and 3.75 s: the ticks grow
  // one after another and then the OK button appears. Each check also shows that the next step has
  // not happened yet.
  run(1.05f);
  EXPECT_GT(scaleOf(last.check), 0.2f);
  EXPECT_FLOAT_EQ(scaleOf(last.check1), 0.2f);
  run(0.6f);
  EXPECT_GT(scaleOf(last.check1), 0.2f);
  EXPECT_FLOAT_EQ(scaleOf(last.check2), 0.2f);
  run(1.1f);
  EXPECT_GT(scaleOf(last.check2), 0.2f);
  EXPECT_FALSE(shown(ui().okBtn));
  run(1.0f);
  EXPECT_TRUE(shown(ui().okBtn));
  EXPECT_TRUE(last.anim->getBool("OK"));
  EXPECT_TRUE(logged("passanger 3 pek"));
  // The arrows to the first bay give way to those to the second, and the parking point moves there
  // while the bus is still held.
  EXPECT_FALSE(layout().arrowsPickPointWise[0]->activeSelf());
  EXPECT_TRUE(layout().arrowsPickPointWise[1]->activeSelf());
  EXPECT_TRUE(scene.parkingPoint->activeSelf());
  EXPECT_NEAR(scene.parkingPoint->transform().position().z, -100.0f, 1e-4f);
  EXPECT_TRUE(body().isKinematic());
  // 5.15 s after the seat the controls are still hidden; 0.2 s later they are back.
  run(1.4f);
  EXPECT_FALSE(shown(ui().gamePlayControlsPanel));
  run(0.2f);
  expectControlReturned();
}

TEST_F(PassengerControllerTest, SeatedPassengerRidesWithTheBus) {
  start(0);
  holdBay();
  PassengerController& p = passenger(0);
  // Turned away first, so that the straight pose checked below must come from sitting down.
  p.object().transform().setRotation(platform::fromHeading(70.0f));
  p.SitNow();
  EXPECT_TRUE(p.sitAlready);
  EXPECT_EQ(p.object().parent(), scene.buses[0]);
  EXPECT_TRUE(p.animator->getBool("sitt"));
  EXPECT_FALSE(p.animator->getBool("walk"));
  auto* mover = p.object().get<platform::PathMover>();
  EXPECT_TRUE(mover->reverse);
  EXPECT_FALSE(mover->isMoving());
  EXPECT_FALSE(mover->enabled());
  const glm::quat local = p.object().transform().localRotation();
  // A w of 1 or -1 is no rotation at all, here measured against the bus.
  EXPECT_NEAR(std::abs(local.w), 1.0f, 1e-5f);
  p.SitNow();
  EXPECT_EQ(level().passengerNo, 1) << "a second seat does nothing";
}

TEST_F(PassengerControllerTest, TwoStopLevelTicksOffEachGroupAndWalksOutAtTheEnd) {
  // Starting from zero makes the 500 at the end the reward of this level alone.
  PlayerPrefsHandler::CoinsEarned(0);
  start(1);
  holdBay();
  passenger(0).SitNow();
  EXPECT_TRUE(logged("PassengerNo :1"));
  EXPECT_FALSE(shown(ui().passangerList));
  // The first group has two passengers, so the second seat already opens the list, with two rows.
  passenger(1).SitNow();
  EXPECT_TRUE(logged("PassengerNo :2"));
  EXPECT_TRUE(shown(ui().passangerList));
  EXPECT_TRUE(rowShown(0));
  EXPECT_TRUE(rowShown(1));
  EXPECT_FALSE(rowShown(2));
  EXPECT_FALSE(tickShown(2));
  PassengerController& second = passenger(1);
  run(1.05f);
  EXPECT_GT(scaleOf(second.check), 0.2f);
  run(0.6f);
  EXPECT_GT(scaleOf(second.check1), 0.2f);
  run(0.9f);
  EXPECT_FALSE(shown(ui().okBtn));
  run(0.1f);
  EXPECT_TRUE(shown(ui().okBtn));
  // The third tick belongs to the passenger at the next bay and must stay small.
  EXPECT_FLOAT_EQ(scaleOf(second.check2), 0.2f);
  EXPECT_FALSE(layout().arrowsPickPointWise[0]->activeSelf());
  EXPECT_TRUE(layout().arrowsPickPointWise[1]->activeSelf());
  run(1.6f);
  expectControlReturned();
  // Still switched off, since the bus has not held the second bay yet.
  EXPECT_FALSE(passenger(2).enabled());

  // The player closes the list and drives to the second bay.
  scene.buttons->OkBtnonPassangerList();
  holdBay();
  EXPECT_TRUE(passenger(2).enabled());
  passenger(2).SitNow();
  EXPECT_TRUE(logged("PassengerNo :3"));
  EXPECT_TRUE(shown(ui().passangerList));
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(rowShown(k)) << k;
  // The rows of the first group show again, together with the new one.
  EXPECT_TRUE(tickShown(2));
  PassengerController& third = passenger(2);
  run(1.05f);
  EXPECT_FLOAT_EQ(scaleOf(third.check), 0.2f) << "the third check grows only the last tick";
  run(0.6f);
  EXPECT_GT(scaleOf(third.check2), 0.2f);
  run(1.0f);
  EXPECT_TRUE(layout().arrowsPickPointWise[2]->activeSelf());
  EXPECT_FALSE(layout().arrowsPickPointWise[1]->activeSelf());
  // The parking point moves on to the third bay, where everyone gets out.
  EXPECT_NEAR(scene.parkingPoint->transform().position().z, -150.0f, 1e-4f);
  run(1.6f);
  expectControlReturned();

  // The last bay releases nobody; everyone walks out, then the level completes.
  holdBay();
  for (int i = 0; i < 3; ++i) {
    PassengerController& p = passenger(i);
    EXPECT_TRUE(p.exitedPerson) << i;
    EXPECT_FALSE(p.animator->getBool("sitt"));
    EXPECT_TRUE(p.animator->getBool("walk"));
    // No longer a child of the bus, so the figure stops moving along with it.
    EXPECT_EQ(p.object().parent(), SceneObject::find("civilianParent"));
    auto* mover = p.object().get<platform::PathMover>();
    EXPECT_TRUE(mover->enabled());
    // The way out starts one point before the last: a lastindex of 3 starts at 2. The lower limit
    // keeps a lastindex of 0 from giving -1.
    EXPECT_EQ(mover->startPoint, std::max(0, p.lastindex - 1));
  }
  EXPECT_EQ(level().passengerNo, 3);
  run(2.1f);
  EXPECT_TRUE(shown(ui().levelCompletePanel));
  EXPECT_EQ(PlayerPrefsHandler::CoinsEarned(), 500);
}

TEST_F(PassengerControllerTest, StopAndTurnArroundOnlyAfterTheWalkOut) {
  start(0);
  holdBay();
  PassengerController& p = passenger(0);
  p.SitNow();
  // Without walkNow the call changes nothing, although the passenger is seated.
  p.StopAndTurnArround();
  EXPECT_FALSE(p.animator->getBool("isidle"));
  p.walkNow();
  // A yaw of 1.2 radians, which the second call must bring back to zero.
  p.object().transform().setLocalRotation(glm::quat(glm::vec3(0.0f, 1.2f, 0.0f)));
  p.StopAndTurnArround();
  EXPECT_TRUE(p.animator->getBool("isidle"));
  EXPECT_FALSE(p.animator->getBool("walk"));
  EXPECT_FALSE(p.animator->getBool("iswalk"));
  EXPECT_FALSE(p.animator->getBool("isstand"));
  EXPECT_NEAR(glm::eulerAngles(p.object().transform().localRotation()).y, 0.0f, 1e-5f);
}

TEST_F(PassengerControllerTest, NeverReleasedFigureDoesNotMove) {
  start(0);
  PassengerController& p = passenger(0);
  // No bay was held, so this passenger was not released and the request to move has no effect.
  p.MoveNow(true);
  EXPECT_FALSE(p.object().get<platform::PathMover>()->isMoving());
}

TEST_F(PassengerControllerTest, OffRoadSeatIsCountedButShowsNothing) {
  PlayerPrefsHandler::SelectedMode(1);
  loadGameplay();
  step();
  SceneObject& soldier = SceneObject::create("soldier");
  // The passenger is made by hand, with its mover, path and animator in place before the
  // controller is added and the next step runs.
  soldier.add<platform::PathMover>().setPath(&bus().pathForPassenger[0]);
  soldier.add<platform::Animator>();
  auto& p = soldier.add<PassengerController>();
  step();
  p.SitNow();
  EXPECT_EQ(level().passengerNo, 1);
  // Longer than the 3.75 s within which a city stop shows its OK button.
  run(5.0f);
  EXPECT_FALSE(shown(ui().passangerList));
  EXPECT_FALSE(shown(ui().okBtn));
}

TEST_F(PassengerControllerTest, DummyDriverSitsWithoutBeingCounted) {
  start(0);
  // A short path of two points, handed to the mover before the figure is switched on, because it
  // sets off within the next step.
  bus().driverPath = platform::Path{{{0.0f, 0.0f, 3.0f}, {0.5f, 0.0f, 0.0f}}};
  scene.dummyDriver->get<platform::PathMover>()->setPath(&bus().driverPath);
  scene.dummyDriver->setActive(true);
  step();
  auto& driver = *scene.dummyDriver->get<PassengerController>();
  EXPECT_TRUE(scene.dummyDriver->get<platform::PathMover>()->isMoving());
  driver.SitNowDriver();
  EXPECT_TRUE(logged("Player is sitting"));
  EXPECT_FALSE(scene.dummyDriver->activeSelf());
  // The walking figure is hidden and a seated one on the bus takes its place.
  EXPECT_TRUE(bus().dummyDriverSit->activeSelf());
  EXPECT_TRUE(sounds().doorClose->isPlaying());
  EXPECT_EQ(scene.dummyDriver->parent(), scene.buses[0]);
  EXPECT_EQ(level().passengerNo, 0);
  // A second call leaves no second log line.
  driver.SitNowDriver();
  EXPECT_EQ(logCount("Player is sitting"), 1);
}
