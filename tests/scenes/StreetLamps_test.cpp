/*
 * Checks where street lamps are placed, what is built for them and which levels get them.
 * StreetLamps::places works out the poles from the level data alone, so the first test compares
 * its result with roads, buildings and bays without a scene. The others build objects under a
 * container and look for the lamps there. The headless switch and the engine are shared by all
 * tests, so the fixture restores both.
 */
#include "scenes/StreetLamps.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "levels/LevelLibrary.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/render/PointLight.h"
#include "scenes/LevelBuilder.h"

using platform::SceneObject;

namespace {
constexpr int kNightLevel = 5;  // data/levels/city/05.json: a night in the city
constexpr int kDayLevel = 0;    // noon

Level cityLevel(int number) {
  Level level = LevelLibrary::load(std::string(SD_SOURCE_DIR) + "/data/" + LevelLibrary::relativePath(0, number), 0);
  EXPECT_TRUE(level.ok()) << level.error;
  return level;
}

// Distance to the nearest centre line among the route and the other roads. Taking the minimum
// matters at junctions, where a pole beside one road could stand on another.
float nearestRoad(const Level& level, glm::vec3 p) {
  float nearest = level.route.distanceTo(p);
  for (const RouteLine& line : level.roads) nearest = std::min(nearest, line.distanceTo(p));
  return nearest;
}

// Counts the objects in the tree that carry a light, the root included.
int lampsUnder(const SceneObject& root) {
  int count = root.get<platform::PointLight>() ? 1 : 0;
  for (const platform::Transform* child : root.transform().children()) count += lampsUnder(child->object());
  return count;
}

class StreetLampsTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::Engine::reset(); }
  void TearDown() override {
    platform::Application::setHeadless(false);
    platform::Engine::reset();
  }
};

TEST_F(StreetLampsTest, PolesStandAtTheKerbFacingTheRoadAndClearOfEverything) {
  const Level level = cityLevel(kNightLevel);
  const auto poles = StreetLamps::places(level);
  EXPECT_GT(poles.size(), level.route.length() / StreetLamps::kSpacing) << "the route is lit along its length";
  // Distances are measured from the centre line, so the road's edge lies at half its width.
  const float edge = level.roadWidth * 0.5f;
  for (const Level::Pose& pole : poles) {
    SCOPED_TRACE(std::to_string(pole.position.x) + ", " + std::to_string(pole.position.z));
    const float road = nearestRoad(level, pole.position);
    EXPECT_GT(road, edge) << "off every road";
    EXPECT_LT(road, edge + StreetLamps::kKerbGap + 0.1f) << "beside one";
    // A point one metre from the pole in the direction it faces. If that point is nearer to the
    // road than the pole is, the arm points the right way.
    const glm::vec3 armTip = pole.position + platform::fromHeading(pole.heading) * platform::kForward;
    EXPECT_LT(nearestRoad(level, armTip), road) << "the arm reaches over the road";
    for (const Level::Building& b : level.buildings) {
      // Undoing the building's heading gives the pole's place along the building's own sides, so
      // even a turned building can be checked against half its width and depth. Height plays no
      // part.
      const glm::vec3 local = glm::inverse(platform::fromHeading(b.pose.heading)) * (pole.position - b.pose.position);
      EXPECT_FALSE(std::abs(local.x) < b.size.x * 0.5f && std::abs(local.z) < b.size.z * 0.5f) << "in a building";
    }
    for (const Level::Pose& bay : level.bays) {
      EXPECT_GE(glm::distance(bay.position, pole.position), StreetLamps::kClearance) << "by a bay";
    }
  }
}

TEST_F(StreetLampsTest, EachPoleGetsALampShiningDown) {
  const Level level = cityLevel(kNightLevel);
  SceneObject& container = SceneObject::create("Level");
  StreetLamps::build(level, container);
  SceneObject* root = container.child("StreetLamps");
  ASSERT_NE(root, nullptr);
  // Working out the places again must give the same number, one light for each pole.
  EXPECT_EQ(lampsUnder(*root), static_cast<int>(StreetLamps::places(level).size()));
  for (const platform::Transform* child : root->transform().children()) {
    // Children without a light, such as the glowing heads, are passed over.
    if (const auto* lamp = child->object().get<platform::PointLight>()) {
      EXPECT_LT(lamp->transform().forward().y, -0.99f);
      EXPECT_GT(lamp->transform().position().y, 4.0f);
    }
  }
  EXPECT_NE(root->child("LampHeads"), nullptr) << "the heads glow";
}

// Only a night city drawn in a window gets street lamps.
TEST_F(StreetLampsTest, OnlyNightCityLevelsInAWindowRunHaveThem) {
  struct Case {
    int level;
    bool headless;
    bool lamps;
  };
  // The second and third cases each change one condition of the first, so each condition is shown
  // to matter by itself.
  for (const Case& c :
       {Case{kNightLevel, false, true}, Case{kNightLevel, true, false}, Case{kDayLevel, false, false}}) {
    SCOPED_TRACE("level " + std::to_string(c.level) + (c.headless ? " headless" : " window"));
    // Clears the container of the previous round before the next level is built.
    platform::Engine::reset();
    platform::Application::setHeadless(c.headless);
    SceneObject& container = SceneObject::create("Level");
    container.setActive(false);  // as the game builds its levels: wired before they wake
    LevelBuilder::build(cityLevel(c.level), {}, container, {});
    EXPECT_EQ(container.child("StreetLamps") != nullptr, c.lamps);
  }
}

}  // namespace
