/*
 * Walks a figure along a four-point path and checks the order of waypoint events, the resting
 * place, the heading and the speed handed to an Animator. A mover is given a path and started, by
 * startMove or moveOnStart; frames then carry it along by its speed and the scaled time. SetUp
 * adds one event per waypoint that appends its index to reached, which is thus the record of the
 * walk. The figure starts at the origin, 2 units before waypoint 0, and each leg is 2 units, so a
 * whole walk is 8.
 */
#include "platform/motion/PathMover.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/motion/Animator.h"

using namespace platform;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class PathMoverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::reset();
    path.waypoints = {{0, 0, -2}, {2, 0, -2}, {2, 0, 0}, {4, 0, 0}};
    figure = &SceneObject::create("figure");
    mover = &figure->add<PathMover>();
    mover->speed = 4.0f;
    mover->setPath(&path);
    for (int i = 0; i < 4; ++i) mover->addEvent(i, [this, i] { reached.push_back(i); });
  }
  void TearDown() override { Engine::reset(); }

  void run(int frames) {
    for (int i = 0; i < frames; ++i) Engine::get().frame(kDt);
  }

  Path path;
  SceneObject* figure = nullptr;
  PathMover* mover = nullptr;
  std::vector<int> reached;
};

TEST_F(PathMoverTest, VisitsWaypointsInOrderAndRaisesEachEventOnce) {
  mover->startMove();
  run(240);  // 8 units at 4/s is 2 s; twice that to be sure nothing repeats
  EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_FALSE(mover->isMoving());
  EXPECT_EQ(mover->currentPoint(), 3);
  const glm::vec3 end = figure->transform().position();
  EXPECT_NEAR(glm::distance(end, path.waypoints.back()), 0.0f, 1e-5f);
}

TEST_F(PathMoverTest, KeepsItsSpeedAcrossWaypoints) {
  mover->startMove();
  run(60);  // 4 units: waypoint 0 (2 away) and then 2 more along to waypoint 1
  EXPECT_EQ(reached, (std::vector<int>{0, 1}));
  // A frame covers 4/60, about 0.067 units, so even one frame lost at waypoint 0 would miss this
  // tolerance.
  EXPECT_NEAR(glm::distance(figure->transform().position(), path.waypoints[1]), 0.0f, 1e-3f);
}

TEST_F(PathMoverTest, ReverseWalksFromStartPointTowardsZero) {
  // The figure stands on waypoint 3 but starts towards 2, so 3 must not show up in reached.
  figure->transform().setPosition({4, 0, 0});
  mover->startPoint = 2;
  mover->reverse = true;
  mover->startMove();
  EXPECT_EQ(mover->currentPoint(), 2);
  run(240);
  EXPECT_EQ(reached, (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(mover->currentPoint(), 0);
}

TEST_F(PathMoverTest, LoopGoesRound) {
  mover->loop = true;
  mover->startMove();
  // 5 s at speed 4 are 20 units. The first round takes 8, the way from waypoint 3 back to 0 about
  // 4.47 and the next leg 2, so the sixth event comes after about 14.5.
  run(300);
  ASSERT_GE(reached.size(), 6u);
  EXPECT_EQ(std::vector<int>(reached.begin(), reached.begin() + 6), (std::vector<int>{0, 1, 2, 3, 0, 1}));
  EXPECT_TRUE(mover->isMoving());
}

TEST_F(PathMoverTest, DisabledMoverStandsStillAndGoesOnWhenEnabled) {
  mover->startMove();
  // Ten frames are 0.67 units, still short of waypoint 0, so the pause falls inside a leg and all
  // four events are yet to come.
  run(10);
  mover->setEnabled(false);
  const glm::vec3 held = figure->transform().position();
  run(60);
  EXPECT_EQ(figure->transform().position(), held);
  mover->setEnabled(true);
  run(240);
  EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(PathMoverTest, StopHaltsAtOnce) {
  mover->startMove();
  run(10);
  mover->stop();
  const glm::vec3 held = figure->transform().position();
  run(60);
  EXPECT_EQ(figure->transform().position(), held);
  EXPECT_TRUE(reached.empty());
}

TEST_F(PathMoverTest, EventThatStopsAndDisablesEndsTheWalkThere) {
  // The way a passenger's seat waypoint works: stop, reverse, disable, all from the event.
  int seatIndex = -1;
  // This is a second event on waypoint 1. The one from SetUp stays and runs as well, which is why
  // 1 still appears in reached.
  mover->addEvent(1, [this, &seatIndex] {
    // Inside the event currentPoint is already the waypoint just reached.
    seatIndex = mover->currentPoint();
    mover->reverse = true;
    mover->stop();
    mover->setEnabled(false);
  });
  mover->startMove();
  run(240);
  EXPECT_EQ(seatIndex, 1);
  EXPECT_EQ(reached, (std::vector<int>{0, 1}));
  EXPECT_EQ(mover->currentPoint(), 1);
  // What was left of that frame's distance must not be walked after the event has called stop.
  EXPECT_NEAR(glm::distance(figure->transform().position(), path.waypoints[1]), 0.0f, 1e-5f);
}

TEST_F(PathMoverTest, FacesTheWayItGoes) {
  mover->turnSpeed = 1000.0f;  // turn at once, so the heading is exact
  mover->startMove();
  run(10);  // heading -Z towards waypoint 0
  EXPECT_NEAR(headingOf(figure->transform().forward()), 0.0f, 1e-3f);
  // 50 frames are 3.33 units: 2 to waypoint 0 and 1.33 along +X, with waypoint 1 still ahead.
  // Heading counts from -Z as 0 to +X as 90.
  run(40);  // past waypoint 0, heading +X
  EXPECT_NEAR(headingOf(figure->transform().forward()), 90.0f, 1e-3f);
}

TEST_F(PathMoverTest, TurnsSmoothly) {
  figure->transform().setPosition({0, 0, -2});
  mover->startPoint = 1;  // straight to +X, a quarter turn away
  mover->startMove();
  run(1);
  const float first = headingOf(figure->transform().forward());
  EXPECT_GT(first, 0.0f);
  EXPECT_LT(first, 90.0f);
}

TEST_F(PathMoverTest, WritesAnimatorSpeedWhileMoving) {
  auto& model = SceneObject::create("model", figure);
  // The Animator sits on a child and is added after the mover, and the mover still has to find it.
  auto& animator = model.add<Animator>();
  mover->startMove();
  run(5);
  EXPECT_FLOAT_EQ(animator.getFloat("speed"), 4.0f);
  run(240);
  EXPECT_FLOAT_EQ(animator.getFloat("speed"), 0.0f) << "the walk has ended";
  mover->startPoint = 0;
  mover->startMove();
  // The figure is at the end of the path, about 4.47 units from waypoint 0, so it is still walking
  // when it is disabled.
  run(5);
  mover->setEnabled(false);
  // No frame runs in between, so setEnabled itself must write the zero.
  EXPECT_FLOAT_EQ(animator.getFloat("speed"), 0.0f) << "disabled";
}

TEST_F(PathMoverTest, MoveOnStartBeginsOnFirstFrame) {
  auto& other = SceneObject::create("other");
  auto& follower = other.add<PathMover>();
  follower.moveOnStart = true;
  follower.setPath(&path);
  // Setting the flag does not start the walk; the first frame does, which leaves time to set the
  // path after it.
  EXPECT_FALSE(follower.isMoving());
  run(1);
  EXPECT_TRUE(follower.isMoving());
}

TEST_F(PathMoverTest, FollowsItsOwnCopyOfThePath) {
  mover->startMove();
  path.waypoints.clear();
  run(240);
  EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(PathMoverTest, BadStartsAreRefusedOrClampedWithAMessage) {
  std::vector<std::string> lines;
  Log::setSink([&lines](const std::string& line) { lines.push_back(line); });
  mover->startPoint = 9;
  mover->startMove();
  // 9 is brought down to the last waypoint, 3, and the walk still begins.
  EXPECT_EQ(mover->currentPoint(), 3);
  EXPECT_TRUE(mover->isMoving());
  mover->setPath(nullptr);
  mover->startMove();
  // A start without a path is refused and also ends the walk that was under way.
  EXPECT_FALSE(mover->isMoving());
  // These frames would show a message repeated per frame; the count below allows one for each bad
  // start.
  run(5);
  Log::setSink({});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("start point 9 is outside 0..3"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("figure: no path to follow"), std::string::npos) << lines[1];
}

TEST_F(PathMoverTest, ScaledTimeZeroStandsStill) {
  mover->startMove();
  Time::setScale(0.0f);
  run(60);
  Time::setScale(1.0f);
  EXPECT_EQ(figure->transform().position(), glm::vec3(0.0f));
}

}  // namespace
