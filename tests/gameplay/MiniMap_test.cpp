#include "gameplay/MiniMap.h"

#include "gameplay/GameplayFixture.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiElement.h"

using platform::SceneObject;

// The map turns with the bus: what lies ahead of the bus is up, whichever
// way it faces; the bay sits where it is or on the rim towards it, and the
// dots follow the route ahead.
class MiniMapTest : public GameplayFixture {
 protected:
  void SetUp() override {
    GameplayFixture::SetUp();
    loadGameplay();
    step();
    vehicle().setEnabled(false);
    scene.buses[0]->get<platform::RigidBody>()->setKinematic(true);
    SceneObject& route = SceneObject::create("Route");
    for (int i = 0; i <= 20; ++i) {
      SceneObject::create("Point", &route).transform().setPosition({0.0f, 0.0f, -10.0f * static_cast<float>(i)});
    }
    SceneObject& hud = SceneObject::create("miniMap");
    frame = &hud.add<platform::UiElement>();
    frame->size = {200.0f, 200.0f};
    map = &hud.add<MiniMap>();
    map->frame = frame;
    map->radius = 100.0f;  // one canvas point a metre
    map->dotSpacing = 10.0f;
    map->bayMarker = &SceneObject::create("bay", &hud).add<platform::Image>();
    map->bayMarker->size = {20.0f, 20.0f};
    for (int i = 0; i < 30; ++i) map->routeDots.push_back(&SceneObject::create("dot", &hud).add<platform::Image>());
    map->doorMarker = &SceneObject::create("door", &hud).add<platform::Image>();
    map->doorMarker->size = {18.0f, 18.0f};
    // Driving: the soldier has boarded.
    level().driver->setActive(false);
  }
  void busAt(glm::vec3 position, float heading) {
    scene.buses[0]->transform().setPosition(position);
    scene.buses[0]->transform().setRotation(platform::fromHeading(heading));
    step();
  }
  platform::Transform& bay() { return *level().parkingPointObject; }
  int dotsShown() const {
    int n = 0;
    for (const auto* d : map->routeDots) n += d->object().activeSelf() ? 1 : 0;
    return n;
  }

  platform::UiElement* frame = nullptr;
  MiniMap* map = nullptr;
};

TEST_F(MiniMapTest, AheadIsUpWhicheverWayTheBusFaces) {
  struct Case {
    float heading;
    glm::vec3 world;  // from the bus
    glm::vec2 onMap;  // canvas points from the centre
  };
  const Case cases[] = {
      {0.0f, {0.0f, 0.0f, -30.0f}, {0.0f, -30.0f}},  // facing -Z: ahead is -Z
      {0.0f, {20.0f, 0.0f, 0.0f}, {20.0f, 0.0f}},
      {90.0f, {0.0f, 0.0f, -30.0f}, {0.0f, 0.0f}},  // turned: -Z is now to one side
  };
  for (const Case& c : cases) {
    busAt({0.0f, 0.0f, 0.0f}, c.heading);
    const glm::vec3 forward = scene.buses[0]->transform().forward();
    const glm::vec2 ahead = map->toMap(forward * 30.0f);
    EXPECT_NEAR(ahead.x, 0.0f, 1e-3f) << c.heading;
    EXPECT_NEAR(ahead.y, -30.0f, 1e-3f) << c.heading;
    if (c.heading == 0.0f) {
      EXPECT_NEAR(map->toMap(c.world).x, c.onMap.x, 1e-3f);
      EXPECT_NEAR(map->toMap(c.world).y, c.onMap.y, 1e-3f);
    } else {
      EXPECT_NEAR(std::abs(map->toMap(c.world).x), 30.0f, 1e-3f) << "to the side after a quarter turn";
    }
  }
}

// On foot the map is the soldier's: he is at its centre, what he faces is
// up, and the bus's entry point is marked until he boards.
TEST_F(MiniMapTest, OnFootItFollowsTheSoldierAndMarksTheDoor) {
  SceneObject& entry = *scene.buses[0]->child("BusEnterPoint");
  entry.transform().setLocalPosition({2.65f, 0.0f, -4.3f});
  busAt({0.0f, 0.0f, 0.0f}, 0.0f);
  SceneObject& soldier = *level().driver;
  soldier.setActive(true);
  soldier.transform().setPosition({30.0f, 0.0f, 0.0f});
  soldier.transform().setRotation(platform::fromHeading(-90.0f));  // facing the bus, to the west
  step();
  EXPECT_TRUE(map->doorMarker->object().activeSelf());
  // Facing west, north (-Z) is to his right: the door 4.3 m north is 4.3 to the right.
  EXPECT_NEAR(map->doorMarker->offset.x, 4.3f, 1e-2f);
  EXPECT_NEAR(map->doorMarker->offset.y, -(30.0f - 2.65f), 1e-2f) << "ahead of him, up the map";
  EXPECT_NEAR(glm::length(map->toMap(soldier.transform().position())), 0.0f, 1e-4f);
  entry.setActive(false);
  step();
  EXPECT_FALSE(map->doorMarker->object().activeSelf()) << "boarding: the door is no longer marked";
  soldier.setActive(false);
  step();
  EXPECT_NEAR(glm::length(map->toMap(scene.buses[0]->transform().position())), 0.0f, 1e-4f) << "the bus's map again";
}

TEST_F(MiniMapTest, BayOnTheMapOrOnTheRimTowardsIt) {
  busAt({0.0f, 0.0f, 0.0f}, 0.0f);
  bay().object().setActive(true);
  bay().setPosition({0.0f, 0.0f, -40.0f});
  step();
  EXPECT_TRUE(map->bayMarker->object().activeSelf());
  EXPECT_NEAR(map->bayMarker->offset.y, -40.0f, 1e-3f);
  bay().setPosition({500.0f, 0.0f, 0.0f});
  step();
  EXPECT_NEAR(map->bayMarker->offset.x, 90.0f, 1e-3f) << "held inside the rim, to the right";
  EXPECT_NEAR(map->bayMarker->offset.y, 0.0f, 1e-3f);
  bay().object().setActive(false);
  step();
  EXPECT_FALSE(map->bayMarker->object().activeSelf()) << "no bay marked, no marker";
}

TEST_F(MiniMapTest, DotsFollowTheRouteAheadAsFarAsTheMapReaches) {
  busAt({0.0f, 0.0f, -50.0f}, 0.0f);
  // From the point nearest the bus on, every 10 m, while on the map (100 m up).
  EXPECT_EQ(dotsShown(), 10);
  for (const auto* d : map->routeDots) {
    if (!d->object().activeSelf()) continue;
    EXPECT_LE(d->offset.y, 0.0f) << "only ahead of the bus";
    EXPECT_NEAR(d->offset.x, 0.0f, 1e-3f);
  }
  busAt({0.0f, 0.0f, -180.0f}, 0.0f);
  EXPECT_EQ(dotsShown(), 2) << "near the end only the last stretch";
}
