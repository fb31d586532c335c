/*
 * Drives a car along a chain of waypoints and checks its position, heading and current `pointer`.
 * `follow` lays out the square as children of the chain and attaches the follower with its start,
 * speed and turn rate; the test that wants an empty chain adds the follower itself. A stopping
 * point in the scene can hold the car still through its flag.
 */
#include <vector>

#include "boarding/StoppingPointHandler.h"
#include "boarding/WayPointHandler.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "scenery/FrameFixture.h"

using namespace platform;

namespace {

class WayPointTest : public FrameTest {
 protected:
  SceneObject& chain = SceneObject::create("WayPoints");
  SceneObject& car = SceneObject::create("car");
  WayPointHandler* follower = nullptr;

  // A square loop of side 40.
  void square() {
    const std::vector<glm::vec3> corners{{0, 0, 0}, {40, 0, 0}, {40, 0, -40}, {0, 0, -40}};
    for (std::size_t i = 0; i < corners.size(); ++i) {
      auto& wp = SceneObject::create("wp" + std::to_string(i), &chain);
      wp.transform().setPosition(corners[i]);
      wp.transform().setRotation(fromHeading(90.0f * static_cast<float>(i)));
    }
  }
  WayPointHandler& follow(int pointer, float speed, float turn) {
    square();
    follower = &car.add<WayPointHandler>();
    follower->WayPoints = &chain.transform();
    follower->pointer = pointer;
    follower->MoveSpeed = speed;
    follower->RotationSpeed = turn;
    return *follower;
  }
};

TEST_F(WayPointTest, StartsOnItsWaypointAndHeadsForTheNext) {
  follow(2, 10.0f, 5.0f);
  frames(1);
  EXPECT_EQ(follower->pointer, 3) << "already within reach of its start";
  EXPECT_NEAR(follower->WPdistance, 0.0f, 1e-4f);
  // TargetPoint is an offset, not a place: from waypoint 2 at (40, 0, -40) to waypoint 3 at (0, 0,
  // -40) is (-40, 0, 0).
  EXPECT_EQ(follower->TargetPoint, glm::vec3(-40.0f, 0.0f, 0.0f));
  EXPECT_NEAR(glm::distance(car.transform().position(), glm::vec3(40, 0, -40)), 10.0f / 60.0f, 1e-3f);
}

TEST_F(WayPointTest, LoopsItsWaypointsInChildOrderForEver) {
  follow(0, 20.0f, 5.0f);
  std::vector<int> visited;
  for (int i = 0; i < 60 * 30; ++i) {
    frames(1);
    // Only changes are recorded. The start at waypoint 0 counts as reached in the first frame, so
    // the list begins with 1 and entry i must be (i + 1) % 4.
    if (visited.empty() || visited.back() != follower->pointer) visited.push_back(follower->pointer);
  }
  ASSERT_GE(visited.size(), 9u) << "at least two laps in 30 s";
  for (std::size_t i = 0; i < visited.size(); ++i) {
    EXPECT_EQ(visited[i], static_cast<int>((i + 1) % 4)) << "at visit " << i;
  }
}

TEST_F(WayPointTest, WithoutSpeedItTurnsOnTheSpot) {
  follow(0, 0.0f, 2.0f);
  frames(240);
  EXPECT_EQ(car.transform().position(), glm::vec3(0.0f));
  EXPECT_NEAR(headingOf(car.transform().forward()), 90.0f, 1.0f) << "faces waypoint 1, due east";
}

TEST_F(WayPointTest, EveryActorWaitsWhileTheBusIsInTheRegisteredStoppingPoint) {
  follow(0, 20.0f, 5.0f);
  auto& stop = SceneObject::create("stop").add<StoppingPointHandler>();
  // The car first drives for ten frames, so that standing still afterwards can be put down to the
  // flag.
  frames(10);
  stop.entered = true;
  const glm::vec3 held = car.transform().position();
  frames(60);
  EXPECT_EQ(car.transform().position(), held);
  stop.entered = false;
  frames(1);
  EXPECT_NE(car.transform().position(), held) << "drives on as soon as the flag clears";
}

TEST_F(WayPointTest, AnEmptyChainLeavesTheActorParked) {
  auto& lone = car.add<WayPointHandler>();
  lone.WayPoints = &chain.transform();
  lone.MoveSpeed = 10.0f;
  frames(10);
  EXPECT_EQ(car.transform().position(), glm::vec3(0.0f));
}

}  // namespace
