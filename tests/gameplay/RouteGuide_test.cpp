#include "gameplay/RouteGuide.h"

#include "gameplay/GameplayFixture.h"
#include "platform/core/Math.h"

// A straight route north (towards -Z) along x = 100, from z = 60 to
// z = -240; the selected bus starts on it, 40 m along.
class RouteGuideTest : public GameplayFixture {
 protected:
  RouteGuide* guide = nullptr;
  platform::Image* arrow = nullptr;

  void SetUp() override {
    GameplayFixture::SetUp();
    extraObjects = [this](platform::Scene& s) {
      guide = &scene.buses[0]->add<RouteGuide>();
      guide->route = RouteLine::through({{100.0f, 0.0f, 60.0f}, {100.0f, 0.0f, -240.0f}});
      guide->roadWidth = 10.0f;
      arrow = &s.create("Arrow").add<platform::Image>();
      guide->arrow = arrow;
      guide->wrongWay = &s.create("WrongWay");
    };
    loadGameplay();
    step();
  }

  static glm::vec3 onRoute(float metre, float side = 0.0f) { return {100.0f + side, 1.0f, 60.0f - metre}; }
  void put(glm::vec3 at, float heading = 0.0f) {
    platform::SceneObject& b = *scene.buses[0];
    b.transform().setPosition(at);
    b.transform().setRotation(platform::fromHeading(heading));
    auto* body = b.get<platform::RigidBody>();
    body->setVelocity(glm::vec3(0.0f));
    body->syncFromTransform();
    step();
  }
  // Along the route, a metre a frame, `side` metres off its middle.
  void driveTo(float from, float to, float side = 0.0f) {
    for (float m = from; m <= to; m += 1.0f) put(onRoute(m, side));
  }
};

TEST_F(RouteGuideTest, ArrowShowsBeyondARoadWidthAndPointsAtTheNearestRoute) {
  struct Case {
    float side;
    float heading;
    bool shown;
    float rotation;  // degrees clockwise, up the screen the bus's forward
  };
  for (const Case c :
       {Case{5.0f, 0.0f, false, 0.0f}, Case{-9.5f, 0.0f, false, 0.0f}, Case{15.0f, 0.0f, true, -90.0f},
        Case{-30.0f, 0.0f, true, 90.0f}, Case{20.0f, 90.0f, true, 180.0f}, Case{20.0f, -90.0f, true, 0.0f}}) {
    put(onRoute(100.0f, c.side), c.heading);
    EXPECT_EQ(guide->offRoad(), c.shown) << c.side << " " << c.heading;
    EXPECT_EQ(shown(arrow), c.shown) << c.side << " " << c.heading;
    if (c.shown) {
      EXPECT_NEAR(std::abs(std::remainder(arrow->rotation - c.rotation, 360.0f)), 0.0f, 2.0f) << c.side;
    }
  }
}

TEST_F(RouteGuideTest, FurthestMetreGrowsOnlyOnTheRoadAndNotAcrossAJump) {
  EXPECT_NEAR(guide->furthest(), 40.0f, 1.0f);
  driveTo(40.0f, 100.0f);
  EXPECT_NEAR(guide->furthest(), 100.0f, 1.0f);
  driveTo(100.0f, 160.0f, 25.0f);  // beside the road, off it
  EXPECT_NEAR(guide->furthest(), 100.0f, 1.0f);
  driveTo(100.0f, 60.0f);  // backwards on the road: no loss
  put(onRoute(160.0f));    // a jump of 100 m, as where the route passes near itself
  put(onRoute(161.0f));
  EXPECT_NEAR(guide->furthest(), 100.0f, 1.0f);
  driveTo(161.0f, 185.0f);  // driven on from there: it was a short cut, and it counts
  EXPECT_NEAR(guide->furthest(), 185.0f, 1.0f);
}

TEST_F(RouteGuideTest, ReturnMetreStopsShortOfEachPlaceNotReached) {
  guide->addPlace(onRoute(80.0f), "CheckPoint");
  guide->addPlace(onRoute(150.0f, 3.0f), "CoinBox");  // in the other lane
  guide->addPlace(onRoute(190.0f, 6.0f), RouteGuide::kBay);
  driveTo(40.0f, 70.0f);
  driveTo(70.0f, 100.0f, 25.0f);  // round the checkpoint, off the road
  driveTo(101.0f, 200.0f);        // back on it and on past the coin box and the bay
  EXPECT_NEAR(guide->furthest(), 200.0f, 1.0f);
  EXPECT_NEAR(guide->returnMetre(), 80.0f - RouteGuide::kShortOf, 0.1f);
  // A trigger reaches the place of its own tag that it stands at, not another.
  platform::Collider& far = trigger("Far", "CheckPoint");
  far.object().transform().setPosition(onRoute(150.0f));
  guide->onTriggerEnter(far);
  EXPECT_NEAR(guide->returnMetre(), 80.0f - RouteGuide::kShortOf, 0.1f);
  platform::Collider& gate = trigger("Gate", "CheckPoint");
  gate.object().transform().setPosition(onRoute(80.0f, 2.0f));
  guide->onTriggerEnter(gate);
  // The coin box was passed on the road; the bay was not held.
  EXPECT_NEAR(guide->returnMetre(), 190.0f - RouteGuide::kShortOf, 0.1f);
  platform::Collider& bay = trigger("Bay", RouteGuide::kBay);
  bay.object().transform().setPosition(onRoute(190.0f, 6.0f));
  guide->onTriggerEnter(bay);
  EXPECT_NEAR(guide->returnMetre(), 200.0f, 1.0f);
  guide->reverseFrom = 170.0f;  // a bay backed into: not into the yard
  EXPECT_NEAR(guide->returnMetre(), 170.0f, 0.1f);
}

TEST_F(RouteGuideTest, WrongWayAfterThreeSecondsDrivingForwardAgainstTheRoute) {
  struct Case {
    float heading;      // the route runs at 0
    float speed;        // m/s along the bus's forward
    float reverseFrom;  // where backing into a bay begins
    bool shown;
  };
  for (const Case c :
       {Case{180.0f, 6.0f, -1.0f, true}, Case{130.0f, 6.0f, -1.0f, true}, Case{110.0f, 6.0f, -1.0f, false},
        Case{180.0f, 1.5f, -1.0f, false}, Case{180.0f, -4.0f, -1.0f, false}, Case{0.0f, 6.0f, -1.0f, false},
        Case{180.0f, 6.0f, 50.0f, false}}) {
    guide->reverseFrom = c.reverseFrom;
    put(onRoute(100.0f), c.heading);
    platform::SceneObject& b = *scene.buses[0];
    bool early = false;
    for (int frame = 0; frame < 200; ++frame) {
      b.transform().setPosition(onRoute(100.0f));
      auto* body = b.get<platform::RigidBody>();
      body->setVelocity(b.transform().forward() * c.speed);
      body->syncFromTransform();
      step();
      if (frame < 170) early = early || guide->wrongWayShown();
    }
    EXPECT_FALSE(early) << c.heading;
    EXPECT_EQ(guide->wrongWayShown(), c.shown) << c.heading << " " << c.speed << " " << c.reverseFrom;
    EXPECT_EQ(shown(guide->wrongWay), c.shown) << c.heading;
  }
}
