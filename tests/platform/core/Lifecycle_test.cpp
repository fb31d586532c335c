/*
 * Runs the engine frame by frame and checks which hooks of a behaviour run, in what order, and how
 * objects fare when they are switched on, destroyed or carried over a scene change. Behaviours
 * append entries such as "a.update" to one shared list, and the tests compare it with the expected
 * sequence. Most clear the list between steps, so that a comparison covers only what came after.
 * The engine is shared too, and is reset around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

using namespace platform;

namespace {

std::vector<std::string> calls;

class Recorder : public Behaviour {
 public:
  explicit Recorder(std::string label) : label_(std::move(label)) {}
  void onCreate() override { calls.push_back(label_ + ".create"); }
  void onEnable() override { calls.push_back(label_ + ".enable"); }
  void onDisable() override { calls.push_back(label_ + ".disable"); }
  void onFirstFrame() override { calls.push_back(label_ + ".first"); }
  void fixedUpdate() override { calls.push_back(label_ + ".fixed"); }
  void update() override { calls.push_back(label_ + ".update"); }
  void lateUpdate() override { calls.push_back(label_ + ".late"); }
  void onDestroy() override { calls.push_back(label_ + ".destroy"); }

 private:
  std::string label_;
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes before the clear because it runs destroy hooks, and a Recorder that was left
    // over would write to the list.
    Engine::reset();
    calls.clear();
  }
  void TearDown() override { Engine::reset(); }
};

TEST_F(LifecycleTest, HooksRunInDocumentedOrder) {
  auto& o = SceneObject::create("o");
  o.add<Recorder>("a");
  EXPECT_EQ(calls, (std::vector<std::string>{"a.create", "a.enable"}));
  calls.clear();
  Engine::get().frame(0.02f);  // exactly one fixed step
  EXPECT_EQ(calls, (std::vector<std::string>{"a.first", "a.fixed", "a.update", "a.late"}));
  calls.clear();
  o.destroy();
  EXPECT_TRUE(calls.empty()) << "destroy waits for the end of the frame";
  // 0.001 s is too short for another fixed step, so there is no "a.fixed". The object still gets
  // its update and late update in the frame that removes it at its end.
  Engine::get().frame(0.001f);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.update", "a.late", "a.disable", "a.destroy"}));
}

// Switches an object on from a fixed step, as a trigger hook would.
class SwitchOnInFixedStep : public Behaviour {
 public:
  SceneObject* target = nullptr;
  void fixedUpdate() override {
    calls.push_back("switch.fixed");
    target->setActive(true);
  }
};

TEST_F(LifecycleTest, SwitchedOnDuringFixedStepsGetsFirstFrameBeforeThisFramesUpdate) {
  auto& later = SceneObject::create("later");
  later.setActive(false);
  later.add<Recorder>("l");
  // The target must be set before a frame runs, since fixedUpdate uses the pointer unchecked.
  SceneObject::create("switch").add<SwitchOnInFixedStep>().target = &later;
  calls.clear();
  Engine::get().frame(0.02f);
  // There is no "l.fixed": the object comes on during this frame's only fixed step, yet its
  // first-frame hook still runs ahead of its update.
  EXPECT_EQ(calls, (std::vector<std::string>{"switch.fixed", "l.create", "l.enable", "l.first", "l.update", "l.late"}));
}

TEST_F(LifecycleTest, InactiveObjectGetsCreateOnceWhenFirstSwitchedOn) {
  auto& parent = SceneObject::create("parent");
  parent.setActive(false);
  auto& child = SceneObject::create("child", &parent);
  child.add<Recorder>("c");
  Engine::get().frame(0.02f);
  EXPECT_TRUE(calls.empty());

  // The child was never switched off itself; only its parent held it back. Its create and enable
  // hooks run inside setActive, without waiting for a frame.
  parent.setActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"c.create", "c.enable"}));
  // Off and on again before any frame gives a disable and a second enable, but no second create,
  // and the first-frame hook still runs once.
  parent.setActive(false);
  parent.setActive(true);
  Engine::get().frame(0.001f);
  EXPECT_EQ(calls, (std::vector<std::string>{"c.create", "c.enable", "c.disable", "c.enable", "c.first", "c.update",
                                             "c.late"}));
}

TEST_F(LifecycleTest, DisabledBehaviourIsCreatedButNotEnabled) {
  auto& o = SceneObject::create("o");
  o.setActive(false);
  auto& r = o.add<Recorder>("r");
  // This keeps the two conditions apart: create needs only an active object, while enable needs
  // the behaviour to be enabled as well.
  r.setEnabled(false);
  o.setActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.create"}));
  r.setEnabled(true);
  EXPECT_EQ(calls.back(), "r.enable");
}

TEST_F(LifecycleTest, SceneLoadActivatesEveryObjectBeforeFirstFrame) {
  Engine::get().registerScene("Level", {nullptr, [](Scene& scene, std::shared_ptr<void>) {
                                          scene.create("one").add<Recorder>("1");
                                          auto& off = scene.create("off");
                                          off.setActive(false);
                                          off.add<Recorder>("off");
                                          scene.create("two").add<Recorder>("2");
                                        }});
  std::vector<std::string> loaded;
  Engine::get().onSceneLoaded([&](const std::string& name) { loaded.push_back(name); });
  Engine::get().loadScene("Level");
  EXPECT_TRUE(calls.empty()) << "the switch waits for the end of the frame";
  Engine::get().frame(0.001f);
  // The switch happens at the end of the frame, so the new objects are created and enabled but
  // have had no first frame. The object that was switched off adds nothing to the list.
  EXPECT_EQ(calls, (std::vector<std::string>{"1.create", "1.enable", "2.create", "2.enable"}));
  EXPECT_EQ(loaded, std::vector<std::string>{"Level"});
  EXPECT_EQ(Engine::get().activeScene().name(), "Level");
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
  auto& o = SceneObject::create("o");
  o.add<Recorder>("f");
  auto countFixed = [] {
    int n = 0;
    for (const auto& c : calls) n += c == "f.fixed";
    return n;
  };
  // Sixty frames of 1/60 s make one second, or 50 steps of 0.02 s. A single frame is shorter than
  // a step, so the time left over has to carry on into the next frame.
  for (int i = 0; i < 60; ++i) Engine::get().frame(1.0f / 60);
  EXPECT_EQ(countFixed(), 50);

  calls.clear();
  Time::setScale(0.0f);
  // Ten seconds of real time pass here, and none of it may reach the fixed steps.
  for (int i = 0; i < 600; ++i) Engine::get().frame(1.0f / 60);
  EXPECT_EQ(countFixed(), 0) << "time scale 0 runs no fixed step";

  calls.clear();
  Time::setScale(0.5f);
  // At half speed the same second counts as 0.5 s, which is 25 steps.
  for (int i = 0; i < 60; ++i) Engine::get().frame(1.0f / 60);
  EXPECT_EQ(countFixed(), 25);
}

TEST_F(LifecycleTest, FindsSeeOnlyActiveObjects) {
  auto& a = SceneObject::create("bus");
  a.setTag("Player");
  auto& b = SceneObject::create("bus2");
  b.setTag("Player");
  b.setActive(false);
  // Both objects exist and carry the tag, but lookups by name and by tag pass over the second one
  // until it is switched on.
  EXPECT_EQ(SceneObject::find("bus"), &a);
  EXPECT_EQ(SceneObject::find("bus2"), nullptr);
  EXPECT_EQ(SceneObject::findAllWithTag("Player").size(), 1u);
  b.setActive(true);
  EXPECT_EQ(SceneObject::findAllWithTag("Player").size(), 2u);
  EXPECT_EQ(SceneObject::findWithTag("Nope"), nullptr);
}

TEST_F(LifecycleTest, ObjectKeptAcrossLoadsSurvivesTheSwitch) {
  Engine::get().registerScene("Empty", {nullptr, [](Scene&, std::shared_ptr<void>) {}});
  auto& kept = SceneObject::create("kept");
  kept.add<Recorder>("k");
  SceneObject::create("child", &kept);
  // Only the parent is marked, and its child is kept along with it.
  kept.keepAcrossLoads();
  SceneObject::create("dropped").add<Recorder>("d");
  calls.clear();
  Engine::get().loadScene("Empty");
  Engine::get().frame(0.001f);
  EXPECT_NE(SceneObject::find("kept"), nullptr);
  EXPECT_NE(SceneObject::find("child"), nullptr);
  EXPECT_EQ(SceneObject::find("dropped"), nullptr);
  EXPECT_NE(std::find(calls.begin(), calls.end(), "d.destroy"), calls.end());
  EXPECT_EQ(std::find(calls.begin(), calls.end(), "k.destroy"), calls.end());
}

}  // namespace

namespace {

// Notes which engine Engine::get() returns while an object is being destroyed. The pointer is
// static because the probe is gone by the time the test reads it.
class ResetProbe : public Behaviour {
 public:
  static inline Engine* seen = nullptr;
  void onDestroy() override { seen = &Engine::get(); }
};

TEST(EngineResetTest, DestroyHooksDuringResetSeeTheEngineBeingShutDown) {
  Engine::reset();
  Engine* before = &Engine::get();
  SceneObject::create("probe").add<ResetProbe>();
  Engine::reset();
  EXPECT_EQ(ResetProbe::seen, before) << "a hook must not make a second engine";
  EXPECT_EQ(Engine::get().behaviourCount(), 0u);
  Engine::reset();
}

}  // namespace

namespace {

// Frame hooks reach every class that declares them, however it is derived.
class Plain : public Behaviour {};
class Updater : public Plain {
 public:
  void update() override { calls.push_back("updater.update"); }
};
class InheritsUpdate : public Updater {
 public:
  void lateUpdate() override { calls.push_back("inherits.late"); }
};
class CallsTheEmptyBase : public Plain {
 public:
  void update() override {
    Plain::update();  // Behaviour's empty one
    calls.push_back("base-caller.update");
  }
};

TEST_F(LifecycleTest, FrameHooksReachEveryClassThatDeclaresThem) {
  // The hooks are worked out at compile time as a set of bits. InheritsUpdate declares only
  // lateUpdate, but gets the update bit from Updater as well.
  static_assert(Behaviour::frameHooksOf<Plain>() == 0);
  static_assert(Behaviour::frameHooksOf<Updater>() == Behaviour::kUpdate);
  static_assert(Behaviour::frameHooksOf<InheritsUpdate>() == (Behaviour::kUpdate | Behaviour::kLateUpdate));
  auto& o = SceneObject::create("o");
  o.add<Plain>();
  o.add<Updater>();
  o.add<InheritsUpdate>();
  o.add<CallsTheEmptyBase>();
  // CallsTheEmptyBase reaches Behaviour's empty update in the first frame; the second frame shows
  // that it is still called after that.
  for (int frame = 0; frame < 2; ++frame) Engine::get().frame(0.001f);
  // Every update comes before the late update, and the updates follow the order in which the
  // behaviours were added. The second "updater.update" is the one InheritsUpdate inherits.
  const std::vector<std::string> once{"updater.update", "updater.update", "base-caller.update", "inherits.late"};
  std::vector<std::string> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(calls, twice);
}

}  // namespace
