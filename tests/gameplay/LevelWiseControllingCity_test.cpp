/*
 * Checks the layout of the played level: where its passengers wait, how a parking bay is marked
 * and how passengers are released to the bus. Loading the scene places the passengers with their
 * controllers disabled. SettingParkingPosition() then moves the one shared parking point from bay
 * to bay, and PassengerControlFunc() sends a single passenger along the bus path of the same
 * index. An index out of range is logged.
 */
#include "gameplay/GameplayFixture.h"

class LevelWiseControllingCityTest : public GameplayFixture {};

TEST_F(LevelWiseControllingCityTest, StartPlacesPassengersAndTheInstanceIsThePlayedLevel) {
  PlayerPrefsHandler::SelectedLevel(6);
  loadGameplay();
  EXPECT_EQ(&layout().object(), scene.cityLevels[6]);
  for (std::size_t i = 0; i < layout().civilainsToPick.size(); ++i) {
    platform::SceneObject* soldier = layout().civilainsToPick[i];
    EXPECT_TRUE(soldier->activeSelf());
    EXPECT_NEAR(soldier->transform().position().x, 90.0f + static_cast<float>(i), 1e-4f);
    EXPECT_FALSE(soldier->get<PassengerController>()->enabled()) << "waiting until released";
  }
}

TEST_F(LevelWiseControllingCityTest, SettingParkingPositionMarksTheBay) {
  loadGameplay();
  // Bay 1 is marked twice to show that repeating it changes nothing. The fixture's bays lie 50 m
  // apart, bay 0 at z -50 and bay 1 at -100.
  for (const int bay : {0, 1, 1}) {
    layout().SettingParkingPosition(bay);
    EXPECT_TRUE(scene.parkingPoint->activeSelf());
    EXPECT_NEAR(scene.parkingPoint->transform().position().z, -50.0f * static_cast<float>(bay + 1), 1e-4f);
    EXPECT_TRUE(layout().arrowsPickPointWise[static_cast<std::size_t>(bay)]->activeSelf());
  }
  EXPECT_TRUE(layout().arrowsPickPointWise[0]->activeSelf()) << "earlier arrows are the passengers' to hide";
  layout().SettingParkingPosition(7);
  EXPECT_TRUE(logged("LevelWiseControllingCity: no bay 7 to mark"));
}

// The bus is held as its leading end touches the trigger: the nose at the
// front of a bay driven into, the tail at the back of one backed into.
TEST_F(LevelWiseControllingCityTest, ABayBackedIntoHasItsTriggerAtItsBack) {
  loadGameplay();
  auto* zone = scene.parkingPoint->get<platform::Collider>();
  zone->center.z = -3.5f;
  layout().tailFirst = {false, true};
  layout().SettingParkingPosition(1);
  EXPECT_FLOAT_EQ(zone->center.z, 3.5f);
  // The same trigger serves each bay, so its side has to be set both ways; otherwise bay 0 would
  // inherit the 3.5 left by bay 1.
  layout().SettingParkingPosition(0);
  EXPECT_FLOAT_EQ(zone->center.z, -3.5f);
  layout().tailFirst.clear();  // a layout that lists none drives into every bay
  layout().SettingParkingPosition(1);
  EXPECT_FLOAT_EQ(zone->center.z, -3.5f);
}

TEST_F(LevelWiseControllingCityTest, PassengerControlFuncReleasesOntoTheBusPath) {
  loadGameplay();
  step();
  layout().PassengerControlFunc(1);
  platform::SceneObject* soldier = layout().civilainsToPick[1];
  EXPECT_TRUE(soldier->get<PassengerController>()->enabled());
  const platform::Path* path = soldier->get<platform::PathMover>()->path();
  ASSERT_NE(path, nullptr);
  // Waypoints are compared, not addresses, so the mover may hold the path in an object of its own.
  EXPECT_EQ(path->waypoints, bus().pathForPassenger[1].waypoints);
  // The mover gets a frame after the release before it is expected to be moving.
  step();
  EXPECT_TRUE(soldier->get<platform::PathMover>()->isMoving());
  EXPECT_FALSE(layout().civilainsToPick[0]->get<PassengerController>()->enabled());
  layout().PassengerControlFunc(5);
  EXPECT_TRUE(logged("LevelWiseControllingCity: no passenger or path 5"));
}

TEST_F(LevelWiseControllingCityTest, OffRoadLevelHasNoPassengersToWalkOut) {
  PlayerPrefsHandler::SelectedMode(1);
  loadGameplay();
  EXPECT_EQ(&layout().object(), scene.offroadLevels[0]);
  EXPECT_TRUE(layout().civilainsToPick.empty());
  // Has to cope with an empty passenger list.
  layout().PassengerReverseFunc();
  EXPECT_EQ(layout().vehicleParkPos.size(), 1u);
}
