/*
 * Takes the bus off its route, asks for it to be put back, and checks where it lands, what that
 * costs on the clock and when it is refused. `SetUp` hooks a route guide and the BackToRoad object
 * into the scene load; `put` then places the bus and runs a step so the guide can follow its
 * progress. A request fades before it is done, so the tests run frames after it and look for its
 * log line.
 */
#include "gameplay/BackToRoad.h"

#include "gameplay/GameplayFixture.h"
#include "gameplay/RouteGuide.h"
#include "platform/core/Input.h"
#include "platform/core/InputTape.h"
#include "platform/core/Math.h"
#include "platform/ui/Notice.h"

// The selected bus on a straight route north along x = 100 (z = 60 to
// -240), started 40 m along it, driving with the controls shown.
class BackToRoadTest : public GameplayFixture {
 protected:
  RouteGuide* guide = nullptr;
  BackToRoad* road = nullptr;

  void SetUp() override {
    GameplayFixture::SetUp();
    // Registered before the load so that the objects are built with the scene. Tests that call
    // loadGameplay again get new objects, and the two pointers are set anew with them.
    extraObjects = [this](platform::Scene& s) {
      guide = &scene.buses[0]->add<RouteGuide>();
      guide->route = RouteLine::through({{100.0f, 0.0f, 60.0f}, {100.0f, 0.0f, -240.0f}});
      guide->roadWidth = 10.0f;
      road = &s.create("BackToRoad").add<BackToRoad>();
      road->guide = guide;
      road->clock = scene.timer;
    };
    loadGameplay();
    step();
    // With the controls panel hidden a request is refused as being during boarding, so tests that
    // reload the scene repeat these two lines.
    ui().objectivePanel->setActive(false);
    ui().gamePlayControlsPanel->setActive(true);
  }

  platform::SceneObject& bus0() { return *scene.buses[0]; }
  void put(glm::vec3 at, float heading, glm::vec3 velocity = glm::vec3(0.0f)) {
    bus0().transform().setPosition(at);
    bus0().transform().setRotation(platform::fromHeading(heading));
    auto* body = bus0().get<platform::RigidBody>();
    body->setVelocity(velocity);
    // Each placement leaves the bus spinning at 1 rad/s, so ending up still and facing along the
    // route takes more than moving it.
    body->setAngularVelocity(glm::vec3(0.0f, 1.0f, 0.0f));
    body->syncFromTransform();
    step();
  }
  void pressKey() {
    platform::Input::setKey("R", true);
    step();
    platform::Input::setKey("R", false);
    step();
  }
  static std::string notice() {
    const platform::SceneObject* shown = platform::SceneObject::find("Notice");
    const platform::SceneObject* line = shown ? shown->child("Line0") : nullptr;
    return line ? line->get<platform::Text>()->text : "";
  }
};

TEST_F(BackToRoadTest, PutsTheBusStillOnTheFurthestMetreFacingAlongTheRouteForTenSeconds) {
  // Metre m of the route lies at z = 60 - m, so this goes from 40 m to 90 m in steps of one metre
  // and ends at z = -30.
  for (float m = 40.0f; m <= 90.0f; m += 1.0f) put({100.0f, 1.0f, 60.0f - m}, 0.0f);
  put({140.0f, 1.0f, -60.0f}, 120.0f, {8.0f, 0.0f, 3.0f});  // off the road, on the way elsewhere
  const float clockBefore = scene.timer->secondsLeft();
  const float playBefore = level().total_time_play;
  road->BackToRoadBtn();
  road->BackToRoadBtn();  // a second press during the fade asks nothing more
  const int frames = 40;
  step(frames);
  const glm::vec3 at = bus0().transform().position();
  EXPECT_NEAR(at.x, 100.0f, 0.1f);
  EXPECT_NEAR(at.z, 60.0f - 90.0f, 1.0f);
  EXPECT_NEAR(platform::headingOf(bus0().transform().forward()), 0.0f, 1.0f);
  EXPECT_GT(bus0().transform().up().y, 0.99f);  // on its wheels
  glm::vec3 moving = bus0().get<platform::RigidBody>()->velocity();
  moving.y = 0.0f;  // it may settle on its springs; its way is gone
  EXPECT_LT(glm::length(moving), 0.5f);
  const float elapsed = static_cast<float>(frames) * kFrame;
  // One cost plus the time that ran during the frames; a second charge for the second press would
  // break the tight limit.
  EXPECT_NEAR(clockBefore - scene.timer->secondsLeft(), BackToRoad::kCost + elapsed, 0.01f);
  EXPECT_NEAR(level().total_time_play - playBefore, BackToRoad::kCost + elapsed, 0.01f);
  EXPECT_EQ(logCount("Back to the road at 90 m"), 1);
  EXPECT_FALSE(road->fading());
}

TEST_F(BackToRoadTest, NeverPastAPlaceNotReached) {
  guide->addPlace({100.0f, 0.0f, 60.0f - 70.0f}, "checkpost");
  for (float m = 40.0f; m <= 60.0f; m += 1.0f) put({100.0f, 1.0f, 60.0f - m}, 0.0f);
  // The bus passes the place at 70 m while 25 m to the side, so it does not count as reached.
  // Being back on the road up to 90 m does not help: the bus is returned to 58 m, 12 short of the
  // place.
  for (float m = 60.0f; m <= 80.0f; m += 1.0f) put({125.0f, 1.0f, 60.0f - m}, 0.0f);  // round it, off the road
  for (float m = 81.0f; m <= 90.0f; m += 1.0f) put({100.0f, 1.0f, 60.0f - m}, 0.0f);
  put({140.0f, 1.0f, -60.0f}, 0.0f);
  road->BackToRoadBtn();
  step(40);
  EXPECT_NEAR(bus0().transform().position().z, 60.0f - (70.0f - RouteGuide::kShortOf), 1.0f);
  EXPECT_EQ(logCount("Back to the road at 58 m"), 1);
}

// The cost runs through the clock's steps: a minute rolls over, the
// time-up comes once, and the bus then stays where the level ended it.
TEST_F(BackToRoadTest, TheCostRollsTheMinuteAndRaisesTheTimeUpAsTheClockWould) {
  struct Case {
    int mins;
    float secs;
    int minsAfter;  // -1: timed up
  };
  // Taking 10 s from 1:05 leaves 0:55, from 2:30 leaves 2:20, and from 0:08 runs out, which ends
  // at -1 with the time-up panel shown.
  for (const Case c : {Case{1, 5.0f, 0}, Case{2, 30.0f, 2}, Case{0, 8.0f, -1}}) {
    loadGameplay();
    step();
    ui().objectivePanel->setActive(false);
    ui().gamePlayControlsPanel->setActive(true);
    scene.timer->mins = c.mins;
    scene.timer->secs = c.secs;
    put({140.0f, 1.0f, -60.0f}, 0.0f);
    const float before = scene.timer->secondsLeft();
    road->BackToRoadBtn();
    // Stops at the frame in which the request is carried out, so little of the clock's own time
    // mixes with the cost; the 0.6 below covers the fade.
    for (int frame = 0; frame < 40 && logCount("Back to the road at 40 m") == 0; ++frame) step();
    EXPECT_EQ(logCount("Back to the road at 40 m"), 1) << c.mins;
    logLines.clear();
    EXPECT_EQ(scene.timer->mins, c.minsAfter) << c.mins << ":" << c.secs;
    EXPECT_EQ(shown(ui().timeUpPanel), c.minsAfter < 0) << c.mins;
    if (c.minsAfter >= 0) {
      EXPECT_NEAR(before - scene.timer->secondsLeft(), 10.0f, 0.6f) << c.mins;
    }
  }
}

TEST_F(BackToRoadTest, RefusedWithOneNoticeLineWhenItCannotBeGiven) {
  struct Case {
    const char* what;
    std::function<void()> set;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"boarding", [] { ui().gamePlayControlsPanel->setActive(false); }, "Back to the road: not during boarding"},
      {"bay hold",
       [] {
         ui().gamePlayControlsPanel->setActive(false);
         bus().parkingNumber = 1;
       },
       "Back to the road: not while a bay is being held"},
      {"dialog", [] { ui().levelPausePanel->setActive(true); }, "Back to the road: not while a dialog is open"},
      {"on the road", [] {}, "Back to the road: the bus is on the road"},
      {"replay", [] { platform::InputTape::startPlayback(platform::InputTape{}); },
       "Back to the road: not while a replay plays"},
  };
  for (const Case& c : cases) {
    loadGameplay();
    step();
    ui().objectivePanel->setActive(false);
    ui().gamePlayControlsPanel->setActive(true);
    // The road is 10 m wide around x = 100, so 103 is still on it and 140 is well off.
    put({c.what == std::string("on the road") ? 103.0f : 140.0f, 1.0f, -60.0f}, 0.0f);
    c.set();
    const glm::vec3 before = bus0().transform().position();
    pressKey();
    step(40);
    // Ends the playback that the replay case started, before the next case loads.
    platform::InputTape::stop();
    EXPECT_EQ(notice(), c.says) << c.what;
    EXPECT_LT(glm::distance(bus0().transform().position(), before), 3.0f) << c.what;  // not 40 m off at the route
    EXPECT_TRUE(logLines.empty() || logCount("Back to the road at 40 m") == 0) << c.what;
    EXPECT_FALSE(road->fading()) << c.what;
  }
}
