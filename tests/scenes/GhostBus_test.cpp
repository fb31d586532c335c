/*
 * Checks a replayed ghost bus, first its pose interpolation on its own and then as an object in
 * the loaded gameplay scene. The scene tests queue a run with GhostBus::expect and then load the
 * level; the load takes the run up, so the order matters. After that they look the ghost up by
 * name and compare it with the run, frame by frame where movement counts. The engine, the
 * preferences and the queued run are shared state, so the fixture sets them up before each test
 * and clears them after it.
 */
#include "scenes/GhostBus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <string>
#include <vector>

#include "gameplay/LevelControlling.h"
#include "gameplay/PlayerPrefsHandler.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PointLight.h"
#include "scenes/GamePlayScene.h"

using platform::Replay;
using platform::SceneObject;

namespace {

// glm takes w first, so this is the identity rotation: a bus heading straight along -Z.
const glm::quat kStraight(1.0f, 0.0f, 0.0f, 0.0f);

// Calls `visit` on `root` and every object below it.
template <class Visit>
void eachObject(SceneObject& root, Visit visit) {
  visit(root);
  // The visitor is copied at each level of the tree, so a caller that counts must capture its
  // counter by reference.
  for (platform::Transform* child : root.transform().children()) eachObject(child->object(), visit);
}

// Returns the first object of that name, or null. Objects that are switched off are found too,
// which the test of the hidden model relies on.
SceneObject* named(const std::string& name) {
  for (const auto& o : platform::Engine::get().activeScene().objects()) {
    if (o->name() == name) return o.get();
  }
  return nullptr;
}

class GhostBusTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::Engine::reset();
    // Opened before the selections below are written, and in memory so that they stay out of
    // stored settings.
    platform::PreferenceStore::openInMemory();
    platform::Application::setDataDirectory(std::string(SD_SOURCE_DIR) + "/data");
    PlayerPrefsHandler::SelectedMode(0);
    PlayerPrefsHandler::SelectedLevel(0);
    PlayerPrefsHandler::VehicleSelected(0);
    platform::Engine::get().registerScene("GamePlay 2", gamePlayScene());
  }
  void TearDown() override {
    // The queued run outlives a scene, so one that no level load took up would show in the next
    // test.
    GhostBus::expect({}, 0);
    platform::Engine::reset();
    platform::PreferenceStore::close();
  }
  // The switch is applied at once instead of waiting for a frame, so callers can look up the new
  // scene's objects straight away. Subtracting `begun` from the engine's time gives the time since
  // the level began, which is the clock of the run.
  void startLevel() {
    platform::Engine& engine = platform::Engine::get();
    engine.loadScene("GamePlay 2");
    engine.applySceneSwitch();
    begun = platform::Time::time();
  }
  // A run far from the player's bus: 300 m off, heading 60 degrees at 10 m/s.
  static glm::quat heading() { return glm::angleAxis(glm::radians(-60.0f), glm::vec3(0.0f, 1.0f, 0.0f)); }
  // The offset is 10 m of travel per second along -Z, turned by the heading. At t = 4 the 40 m
  // become about (34.6, 0, -20), so the bus is at about (334.6, 0, 20).
  static glm::vec3 along(float t) {
    return glm::vec3(300.0f, 0.0f, 40.0f) + heading() * glm::vec3(0.0f, 0.0f, -10.0f * t);
  }
  // 101 poses, 0.1 s apart, cover 10 s. Speed and heading are constant, so easing between two
  // poses must land on along(t) exactly, apart from rounding.
  static std::vector<Replay::Pose> run() {
    std::vector<Replay::Pose> poses;
    for (int i = 0; i <= 100; ++i) {
      const float t = static_cast<float>(i) * 0.1f;
      poses.push_back({t, along(t), heading()});
    }
    return poses;
  }
  double begun = 0.0;
};

TEST(GhostBusPose, EasesBetweenPosesAndHoldsAtTheEnds) {
  const std::vector<Replay::Pose> poses = {{1.0f, {0.0f, 0.0f, 0.0f}, kStraight},
                                           {2.0f, {10.0f, 0.0f, 0.0f}, kStraight},
                                           {2.5f, {10.0f, 0.0f, -5.0f}, kStraight}};
  struct Case {
    float time;
    glm::vec3 expected;
  };
  // The gaps between poses differ, so the share must come from the two neighbouring times: 2.4
  // lies 0.4 into a gap of 0.5, which is 0.8 of the way and gives z = -4. Times 0 and 9 lie
  // outside the run and get the first and the last pose.
  for (const Case& c :
       {Case{0.0f, {0.0f, 0.0f, 0.0f}}, Case{1.0f, {0.0f, 0.0f, 0.0f}}, Case{1.25f, {2.5f, 0.0f, 0.0f}},
        Case{2.0f, {10.0f, 0.0f, 0.0f}}, Case{2.4f, {10.0f, 0.0f, -4.0f}}, Case{9.0f, {10.0f, 0.0f, -5.0f}}}) {
    const glm::vec3 at = GhostBus::poseAt(poses, c.time).position;
    EXPECT_LT(glm::length(at - c.expected), 1e-4f) << c.time;
  }
  // Halfway through a turn of one radian the angle is 0.5 radians.
  const glm::quat half =
      GhostBus::poseAt({{0.0f, {}, kStraight}, {1.0f, {}, glm::angleAxis(1.0f, glm::vec3(0, 1, 0))}}, 0.5f).rotation;
  EXPECT_NEAR(glm::angle(half), 0.5f, 1e-4f);
}

TEST_F(GhostBusTest, IsOnlyLooks) {
  GhostBus::expect(run(), 2);
  startLevel();
  SceneObject* ghost = named("GhostBus");
  ASSERT_NE(ghost, nullptr);
  int parts = 0;
  eachObject(*ghost, [&](SceneObject& o) {
    EXPECT_EQ(o.get<platform::Collider>(), nullptr) << o.name() << ": nothing collides with it, no trigger sees it";
    EXPECT_EQ(o.get<platform::RigidBody>(), nullptr) << o.name();
    EXPECT_EQ(o.tag(), "Untagged") << o.name();
    for (const platform::PointLight* lamp : o.getAll<platform::PointLight>()) EXPECT_FALSE(lamp->enabled()) << o.name();
    for (const platform::MeshRenderer* part : o.getAll<platform::MeshRenderer>()) {
      // Renderers that are switched off draw nothing, so they are neither checked nor counted as
      // parts.
      if (!part->enabled()) continue;
      ++parts;
      EXPECT_TRUE(part->material->transparent) << o.name();
      EXPECT_LE(part->material->color.a, GhostBus::kAlpha) << o.name();
      EXPECT_FALSE(part->castShadows) << o.name();
    }
  });
  EXPECT_GT(parts, 10) << "a whole bus";
  // A ghost part with the Player tag could be found here in place of the bus being driven.
  const SceneObject* player = SceneObject::findWithTag("Player");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player, LevelControlling::instance()->selectedBus()) << "the player's bus is still the one tagged";
}

TEST_F(GhostBusTest, FollowsTheRecordedPoses) {
  const std::vector<Replay::Pose> poses = run();
  GhostBus::expect(poses, 0);
  startLevel();
  SceneObject* model = named("GhostBusModel");
  ASSERT_NE(model, nullptr);
  // 240 frames of 1/60 s make 4 s, well inside the 10 s run, with a check at every 40th frame.
  for (int frame = 1; frame <= 240; ++frame) {
    platform::Engine::get().frame(1.0f / 60.0f);
    if (frame % 40 != 0) continue;
    const auto t = static_cast<float>(platform::Time::time() - begun);
    const Replay::Pose expected = GhostBus::poseAt(poses, t);
    EXPECT_LT(glm::length(model->transform().position() - expected.position), 1e-3f) << "at " << t;
    // A quaternion and its negative are the same rotation, so the absolute dot product is
    // compared; close to 1 means equal.
    EXPECT_GT(std::abs(glm::dot(model->transform().rotation(), expected.rotation)), 0.99999f) << "at " << t;
    EXPECT_LT(glm::length(model->transform().position() - along(t)), 1e-3f) << "at " << t;
    EXPECT_GT(std::abs(glm::dot(model->transform().rotation(), heading())), 0.99999f) << "at " << t;
    EXPECT_TRUE(model->activeInHierarchy()) << "far from the player's bus, it shows";
  }
  const GhostBus* ghost = named("GhostBus")->get<GhostBus>();
  ASSERT_FALSE(ghost->wheels.empty());
  // 4 s at 10 m/s: 40 m rolled, whole turns and the rest.
  const float rolled = std::fmod(40.0f / ghost->wheelRadius, 6.2831853f);
  // The angle comes without a direction, so a roll of 5 rad may read as 1.283 rad about the
  // opposite axis. Folding both values to the shorter way round makes them comparable.
  const float shown = glm::angle(ghost->wheels.front()->transform().localRotation());
  EXPECT_NEAR(std::min(shown, 6.2831853f - shown), std::min(rolled, 6.2831853f - rolled), 0.05f) << "the wheels roll";
}

TEST_F(GhostBusTest, HidesBesideThePlayersBus) {
  // A first load without a ghost tells where the player's bus is parked; the second load puts it
  // there again.
  const glm::vec3 parked = [this] {
    startLevel();
    return LevelControlling::instance()->selectedBus()->transform().position();
  }();
  // One pose is enough, as it is held for the whole run: 1 m beside the parked bus.
  GhostBus::expect({{0.0f, parked + glm::vec3(1.0f, 0.0f, 0.0f), kStraight}}, 0);
  startLevel();
  platform::Engine::get().frame(1.0f / 60.0f);
  ASSERT_NE(named("GhostBusModel"), nullptr);
  // The model is a separate object from the one with the GhostBus component, so it can be switched
  // off by itself.
  EXPECT_FALSE(named("GhostBusModel")->activeSelf());
}

TEST_F(GhostBusTest, NoneWithoutARunAndOnlyOnceForOne) {
  startLevel();
  EXPECT_EQ(named("GhostBus"), nullptr) << "no best run, no ghost";
  GhostBus::expect(run(), 0);
  startLevel();
  EXPECT_NE(named("GhostBus"), nullptr);
  // No new run was queued, and the load before this one used up the last.
  startLevel();
  EXPECT_EQ(named("GhostBus"), nullptr) << "the next level is told again";
}

}  // namespace
