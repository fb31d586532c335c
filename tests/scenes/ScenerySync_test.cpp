/*
 * Checks that the physics world's sync work follows what moves or changes, not how much scenery
 * stands around. drive() plays a real level with its static colliders repeated and returns the
 * collider total and the highest sync count seen after a frame. One test compares a single set
 * with ten; the other makes small changes to a hand-built scene and counts the syncs each one
 * causes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "gameplay/Autopilot.h"
#include "gameplay/PlayerPrefsHandler.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/PreferenceStore.h"
#include "scenes/GamePlayScene.h"

using namespace platform;

namespace {

struct Drive {
  std::size_t colliders = 0;   // in the world
  std::size_t mostSynced = 0;  // in any one step while the autopilot plays
};

// Off-road level 7 as the game opens it, its static colliders repeated
// `copies` times side by side, played by the autopilot for ten seconds.
Drive drive(int copies) {
  // Both runs happen inside one test, so each starts from a fresh engine and preferences instead
  // of inheriting the previous run's scene.
  Engine::reset();
  PreferenceStore::openInMemory();
  Application::setDataDirectory(std::string(SD_SOURCE_DIR) + "/data");
  PlayerPrefsHandler::SelectedMode(1);
  PlayerPrefsHandler::SelectedLevel(6);
  PlayerPrefsHandler::VehicleSelected(0);
  Engine& engine = Engine::get();
  engine.registerScene("GamePlay 2", gamePlayScene());
  engine.loadScene("GamePlay 2");
  engine.applySceneSwitch();
  engine.frame(Time::fixedDeltaTime);
  std::vector<Collider*> scenery;
  for (Collider* c : SceneObject::findObjectsOfType<Collider>()) {
    // Colliders attached to a rigid body are left out, so the copies add standing scenery and no
    // further moving bodies.
    if (!c->attachedRigidBody()) scenery.push_back(c);
  }
  // Starts at 1 because the original counts as the first set: drive(1) adds nothing and drive(10)
  // adds nine, the last 27000 units away.
  for (int copy = 1; copy < copies; ++copy) {
    for (const Collider* c : scenery) {
      SceneObject& twin = SceneObject::create("Scenery copy");
      twin.transform().setPosition(c->transform().position() + glm::vec3(0.0f, 0.0f, 3000.0f * copy));
      twin.transform().setRotation(c->transform().rotation());
      // The twin has no parent, so the original's world scale has to become its local scale.
      twin.transform().setLocalScale(c->transform().lossyScale());
      Collider& made = twin.add<Collider>();
      // The shape is copied field by field. A field added to Collider that affects its shape must
      // be copied here too, or the twins will differ from their originals.
      made.shape = c->shape;
      made.center = c->center;
      made.size = c->size;
      made.radius = c->radius;
      made.height = c->height;
      made.meshVertices = c->meshVertices;
      made.heights = c->heights;
      made.heightColumns = c->heightColumns;
      made.heightSpacing = c->heightSpacing;
      made.isTrigger = c->isTrigger;
      made.cameraOnly = c->cameraOnly;
    }
  }
  Autopilot::setEnabled(true);
  PhysicsWorld& world = engine.service<PhysicsWorld>();
  // Joining syncs all the copies at once, so it gets a frame of its own before measuring;
  // otherwise that burst would become the peak.
  engine.frame(Time::fixedDeltaTime);  // the copies join
  Drive run;
  run.colliders = SceneObject::findObjectsOfType<Collider>().size();
  for (int frame = 0; frame < 600; ++frame) {
    // Frames are one fixed step long, so the count is read step by step and a peak is not passed
    // over.
    engine.frame(Time::fixedDeltaTime);
    run.mostSynced = std::max(run.mostSynced, world.collidersSynced());
  }
  Autopilot::setEnabled(false);
  Engine::reset();
  PreferenceStore::close();
  return run;
}

class ScenerySync : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setSink([](const std::string&) {});
    Application::setHeadless(true);
  }
  void TearDown() override { Log::setSink(nullptr); }
};

}  // namespace

TEST_F(ScenerySync, CollidersSyncedPerStepDoNotGrowWithTheScenery) {
  const Drive once = drive(1);
  const Drive tenfold = drive(10);
  // The copies did add colliders: the scenery is solid.
  EXPECT_GE(tenfold.colliders, once.colliders * 5);
  // Only what moves or changes is synced, whatever stands around it.
  EXPECT_EQ(once.mostSynced, tenfold.mostSynced);
  // The peak must stay under a twentieth of the unrepeated level's colliders: with 2000 of them,
  // 99 passes and 100 fails.
  EXPECT_LT(once.mostSynced * 20, once.colliders);
}

TEST_F(ScenerySync, SceneryThatMovesOrChangesIsSyncedOnce) {
  Engine::reset();
  SceneObject& holder = SceneObject::create("Holder");
  for (int i = 0; i < 50; ++i) {
    SceneObject& wall = SceneObject::create("Wall", &holder);
    // The walls are placed relative to the holder, so moving it shifts all 50 in the world while
    // their local positions stay the same.
    wall.transform().setLocalPosition({static_cast<float>(i) * 3.0f, 0, 0});
    wall.add<Collider>();
  }
  SceneObject& lone = SceneObject::create("Lone");
  Collider& loneCollider = lone.add<Collider>();
  PhysicsWorld& world = Engine::get().service<PhysicsWorld>();
  Engine::get().frame(Time::fixedDeltaTime);
  // The 50 walls and the lone collider. This frame also clears the joining work, so the first case
  // can expect zero.
  EXPECT_EQ(world.collidersSynced(), 51u);  // all join
  struct Case {
    const char* name;
    std::function<void()> change;
    std::size_t synced;
  };
  // The cases share one scene and run in order, with a frame after each change, so a sync left
  // over from one would show up in the next one's count.
  for (const Case& c : {Case{"nothing", [] {}, 0},
                        Case{"one moved",
                             [&] {
                               lone.transform().setPosition({0, 5, 0});
                             },
                             1},
                        Case{"their parent moved",
                             [&] {
                               holder.transform().setPosition({0, 0, 9});
                             },
                             50},
                        Case{"one refreshed", [&] { loneCollider.refresh(); }, 1},
                        Case{"one switched off and on",
                             [&] {
                               // Both switches fall within one frame, and the collider must still
                               // be synced once, not twice.
                               lone.setActive(false);
                               lone.setActive(true);
                             },
                             1}}) {
    SCOPED_TRACE(c.name);
    c.change();
    Engine::get().frame(Time::fixedDeltaTime);
    EXPECT_EQ(world.collidersSynced(), c.synced);
  }
  Engine::reset();
}
