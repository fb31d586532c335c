/*
 * Checks Ref, which reads empty once its target is destroyed, and SingleInstance, which keeps one
 * registered behaviour per type. Small behaviours each use one claiming rule from a lifecycle
 * hook, and the tests create rivals, run a frame and look at who holds the slot. Destruction and
 * scene loads take effect only at the end of a frame, so the checks come after Engine::frame.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/SingleInstance.h"

using namespace platform;

namespace {

class DestroyingSingle : public Behaviour {
 public:
  void onCreate() override { SingleInstance<DestroyingSingle>::claimFirstOrDestroy(*this); }
};
// A duplicate stays in the scene and learns from the returned false that it does not hold the
// slot.
class InertSingle : public Behaviour {
 public:
  bool registered = false;
  void onCreate() override { registered = SingleInstance<InertSingle>::claimFirstOrInert(*this); }
};
class LastSingle : public Behaviour {
 public:
  // Claims on enable, so the slot goes to whichever was enabled last.
  void onEnable() override { SingleInstance<LastSingle>::claimLast(*this); }
};
class SearchedSingle : public Behaviour {
 public:
  void onCreate() override { SingleInstance<SearchedSingle>::claimFirstOrDestroy(*this); }
};
// Looks up SearchedSingle from its own onCreate, before that one's onCreate ran.
class EarlyCaller : public Behaviour {
 public:
  SearchedSingle* seen = nullptr;
  void onCreate() override { seen = SingleInstance<SearchedSingle>::findOrSearch(); }
};

class InstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::reset();
    Engine::get().registerScene("Level", {nullptr, [](Scene& scene, std::shared_ptr<void>) {
                                            // The caller is created first on purpose: its onCreate
                                            // then runs while the other object exists but has not
                                            // yet claimed the slot.
                                            scene.create("caller").add<EarlyCaller>();
                                            scene.create("single").add<SearchedSingle>();
                                          }});
  }
  void TearDown() override { Engine::reset(); }
};

TEST_F(InstanceTest, RefReadsEmptyAfterDestroy) {
  auto& o = SceneObject::create("o");
  auto& b = o.add<InertSingle>();
  Ref<SceneObject> objectRef(o);
  Ref<InertSingle> behaviourRef(b);
  EXPECT_TRUE(objectRef);
  o.destroy();
  EXPECT_TRUE(objectRef) << "alive until the end of the frame";
  Engine::get().frame(1.0f / 60);
  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(behaviourRef);
  EXPECT_EQ(behaviourRef.get(), nullptr);
}

TEST_F(InstanceTest, RefReadsEmptyAfterSceneReload) {
  Engine::get().loadScene("Level");
  Engine::get().frame(1.0f / 60);
  // The frame has run onCreate for the loaded scene, so the slot is already filled.
  Ref<SearchedSingle> first(SingleInstance<SearchedSingle>::registered());
  ASSERT_TRUE(first);
  Engine::get().loadScene("Level");
  Engine::get().frame(1.0f / 60);
  EXPECT_FALSE(first);
  // The reloaded scene brings a new instance, which takes the place of the destroyed one.
  EXPECT_NE(SingleInstance<SearchedSingle>::findOrSearch(), nullptr);
}

TEST_F(InstanceTest, FirstWinsAndDuplicateDestroysItsObject) {
  auto& first = SceneObject::create("first").add<DestroyingSingle>();
  auto& dupObject = SceneObject::create("dup");
  dupObject.add<DestroyingSingle>();
  Ref<SceneObject> dup(dupObject);
  // The duplicate only marks its object for destruction, so a frame has to end before the Ref
  // reads empty.
  Engine::get().frame(1.0f / 60);
  EXPECT_FALSE(dup);
  EXPECT_EQ(SingleInstance<DestroyingSingle>::registered(), &first);
}

TEST_F(InstanceTest, FirstWinsAndDuplicateStaysInert) {
  auto& first = SceneObject::create("first").add<InertSingle>();
  auto& second = SceneObject::create("second").add<InertSingle>();
  Engine::get().frame(1.0f / 60);
  EXPECT_TRUE(first.registered);
  EXPECT_FALSE(second.registered);
  EXPECT_NE(SceneObject::find("second"), nullptr);
  EXPECT_EQ(SingleInstance<InertSingle>::registered(), &first);
}

TEST_F(InstanceTest, LastOneWinsAndDeadOnesReadAsAbsent) {
  auto& a = SceneObject::create("a");
  a.add<LastSingle>();
  auto& b = SceneObject::create("b").add<LastSingle>();
  EXPECT_EQ(SingleInstance<LastSingle>::registered(), &b);
  // The earlier claimer is still alive and enabled, yet it does not get the slot back; the slot
  // simply reads as empty.
  b.object().destroy();
  Engine::get().frame(1.0f / 60);
  EXPECT_EQ(SingleInstance<LastSingle>::registered(), nullptr);
}

TEST_F(InstanceTest, SearchFindsInstanceBeforeItsOwnCreateRan) {
  Engine::get().loadScene("Level");
  Engine::get().frame(1.0f / 60);
  auto* caller = SceneObject::find("caller")->get<EarlyCaller>();
  auto* single = SceneObject::find("single")->get<SearchedSingle>();
  // The slot was still empty at that moment, so the instance can only have come from the search
  // through the scene.
  EXPECT_EQ(caller->seen, single);
  EXPECT_EQ(SingleInstance<SearchedSingle>::registered(), single);
  EXPECT_NE(SceneObject::find("single"), nullptr) << "its own create must not see itself as a duplicate";
}

}  // namespace
