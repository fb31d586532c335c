/*
 * Checks which enter, stay and exit events a trigger collider and the body meeting it receive, and
 * in which step. Tests build objects with the fixture's box() and body(), advance the world with
 * steps(), then read the counters and log of the Recorder on either object. A new overlap gives an
 * enter in its first step and a stay in later ones, so n steps of unbroken contact count as 1
 * enter and n - 1 stays. The log holds enters and exits under the other side's name, but no stays.
 * Changes are made between steps or inside a Recorder hook, and their effect is looked for after a
 * further step.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

using namespace platform;
using namespace physics_test;

namespace {

class TriggerTest : public PhysicsTest {};

// A body carried right through a trigger box, one way or another.
struct Crossing {
  const char* name;
  // Picks how the mover is driven: movePosition() on a kinematic body, or a velocity set afresh
  // before each step on a dynamic one.
  bool kinematic;
};

class TriggerCrossing : public PhysicsTest, public ::testing::WithParamInterface<Crossing> {};

// The mover's half width of 1 and the zone's of 2 make them overlap while |x| < 3. The kinematic
// mover goes 5 * 0.02 = 0.1 a step, so 120 steps take it from -6 to about 6, with some 60 of them
// inside.
TEST_P(TriggerCrossing, RaisesOneEnterStaysAndOneExitOnBothSides) {
  SceneObject& zone = box("Zone", {0, 0, 0}, {4, 4, 4}, true);
  SceneObject& mover = box("Mover", {-6, 0, 0}, {2, 2, 2});
  RigidBody& rb = body(mover, GetParam().kinematic);
  const float speed = 5.0f;
  int inside = 0;
  for (int i = 0; i < 120; ++i) {
    if (GetParam().kinematic) {
      rb.movePosition(mover.transform().position() + glm::vec3(speed * 0.02f, 0, 0));
    } else {
      // Held up against gravity so it slides straight through.
      rb.setVelocity({speed, 0, 0});
      rb.addForce({0, 9.81f * rb.mass, 0});
    }
    steps(1);
    const float x = mover.transform().position().x;
    // Counted from the position after the step, by geometry alone, as a yardstick for the stay
    // count.
    if (x > -3.0f && x < 3.0f) ++inside;
  }
  for (SceneObject* side : {&zone, &mover}) {
    auto* r = side->get<Recorder>();
    EXPECT_EQ(r->enters, 1) << side->name();
    EXPECT_EQ(r->exits, 1) << side->name();
    // The first step inside is an enter, not a stay, and the step at either edge can fall on one
    // side or the other, hence the slack of 2.
    EXPECT_NEAR(r->stays, inside, 2) << side->name();
    // Passing through a trigger must not count as a solid contact as well.
    EXPECT_EQ(r->collisions, 0) << side->name();
  }
  EXPECT_EQ(zone.get<Recorder>()->log, (std::vector<std::string>{"enter:Mover", "exit:Mover"}));
  EXPECT_EQ(mover.get<Recorder>()->log, (std::vector<std::string>{"enter:Zone", "exit:Zone"}));
}

// The name becomes the test's suffix, so it must be unique in the table and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Bodies, TriggerCrossing,
                         ::testing::Values(Crossing{"Kinematic", true}, Crossing{"Dynamic", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, DeepOverlapWithManyContactPointsEntersOncePerPair) {
  // A wide flat body sunk into the trigger touches it at many points; its
  // two child colliders make two pairs, each entered once.
  SceneObject& zone = box("Zone", {0, 0, 0}, {6, 2, 6}, true);
  SceneObject& slab = SceneObject::create("Slab");
  slab.transform().setPosition({0, 0.5f, 0});
  slab.add<Recorder>();
  // The body and Recorder sit on the parent, which has no collider of its own; the children carry
  // the colliders.
  body(slab, true);
  for (float x : {-1.5f, 1.5f}) {
    SceneObject& part = SceneObject::create("Part", &slab);
    part.transform().setLocalPosition({x, 0, 0});
    // Centred at x = -1.5 and 1.5 and 2.5 wide, the parts span -2.75 to -0.25 and 0.25 to 2.75:
    // apart from each other, and both wholly within the zone's -3 to 3.
    part.add<Collider>().size = {2.5f, 1.0f, 5.0f};
  }
  steps(10);
  EXPECT_EQ(zone.get<Recorder>()->enters, 2);
  // The first of the 10 steps enters both pairs, and the other nine give each pair a stay: 18 in
  // all.
  EXPECT_EQ(zone.get<Recorder>()->stays, 2 * 9);
  // The body's object hears about both of its colliders.
  EXPECT_EQ(slab.get<Recorder>()->enters, 2);
  EXPECT_EQ(slab.get<Recorder>()->exits, 0);
}

TEST_F(TriggerTest, StaticTriggerKeepsSeeingABodyThatTurnedKinematicInside) {
  // As a bay does: the first stay freezes the bus; stays must go on each step.
  SceneObject& bay = box("Bay", {0, 0, 0}, {6, 4, 6}, true);
  SceneObject& bus = box("Bus", {0, 0, 0}, {2, 2, 4});
  RigidBody& rb = body(bus);
  // Runs while events are being handed out, and again at each later stay, where the body is
  // already kinematic.
  bus.get<Recorder>()->onStay = [&](Collider&) { rb.setKinematic(true); };
  steps(2);  // enter, then the first stay
  ASSERT_EQ(bay.get<Recorder>()->enters, 1);
  ASSERT_EQ(bay.get<Recorder>()->stays, 1);
  // Taken after the freeze. Gravity may have moved the bus in the two steps before, so its
  // starting position would not do for the comparison below.
  const glm::vec3 parked = bus.transform().position();
  steps(259);
  EXPECT_TRUE(rb.isKinematic());
  // One stay from before plus one for each of the 259 steps. A body that stopped reporting once it
  // lay still or turned kinematic would fall short.
  EXPECT_EQ(bay.get<Recorder>()->stays, 260);
  EXPECT_EQ(bus.get<Recorder>()->stays, 260);
  EXPECT_EQ(bay.get<Recorder>()->exits, 0);
  // Exact equality is meant: nothing moves a kinematic body that gets no movePosition().
  EXPECT_EQ(bus.transform().position(), parked);
}

TEST_F(TriggerTest, KinematicBodyParkedInTriggerGetsStayEveryStep) {
  SceneObject& bay = box("Bay", {0, 0, 0}, {6, 4, 6}, true);
  SceneObject& bus = box("Bus", {0, 0, 0}, {2, 2, 4});
  body(bus, true);
  // One step for the enter and 250 for the stays.
  steps(251);
  EXPECT_EQ(bay.get<Recorder>()->enters, 1);
  EXPECT_EQ(bay.get<Recorder>()->stays, 250);
  EXPECT_EQ(bus.get<Recorder>()->stays, 250);
}

TEST_F(TriggerTest, TriggerMovedByItsTransformFollows) {
  SceneObject& bay = box("Bay", {20, 0, 0}, {4, 4, 4}, true);
  SceneObject& bus = box("Bus", {0, 0, 0}, {2, 2, 2});
  body(bus, true);
  steps(3);
  EXPECT_EQ(bay.get<Recorder>()->enters, 0);
  // The bay has no body, so the move goes through its transform alone, and the next step has to
  // pick it up.
  bay.transform().setPosition({0, 0, 0});
  steps(1);
  EXPECT_EQ(bay.get<Recorder>()->enters, 1);
}

// A static trigger (a bay under a holder) changed between two steps: the
// very next step sees it where it now is.
struct StaticChange {
  const char* name;
  glm::vec3 start;  // the bay's local position; the bus sits at the origin
  // A plain function pointer, so the table's lambdas can capture nothing and work only on the two
  // objects handed to them.
  void (*change)(SceneObject& holder, SceneObject& bay);
  std::vector<std::string> log;  // what the bay has seen one step after
};

class StaticTriggerChange : public PhysicsTest, public ::testing::WithParamInterface<StaticChange> {};

// The bay is built by hand instead of with box() because it needs a parent. Its trigger is 4 wide
// and the bus 2, so they overlap when their centres are less than 3 apart on each axis.
TEST_P(StaticTriggerChange, IsSeenAtTheNextStep) {
  SceneObject& holder = SceneObject::create("Holder");
  SceneObject& bay = SceneObject::create("Bay", &holder);
  bay.transform().setLocalPosition(GetParam().start);
  auto& trigger = bay.add<Collider>();
  trigger.size = {4, 4, 4};
  trigger.isTrigger = true;
  auto& seen = bay.add<Recorder>();
  SceneObject& bus = box("Bus", {0, 0, 0}, {2, 2, 2});
  body(bus, true);
  steps(3);
  // Drops the enter that cases starting over the bus have already logged, so that only what the
  // change brought about is compared.
  seen.log.clear();
  GetParam().change(holder, bay);
  steps(1);
  EXPECT_EQ(seen.log, GetParam().log);
}

const glm::vec3 kAway{20, 0, 0};
const glm::vec3 kOver{0, 0, 0};

INSTANTIATE_TEST_SUITE_P(
    Changes, StaticTriggerChange,
    ::testing::Values(StaticChange{"MovedItself",
                                   kAway,
                                   [](SceneObject&, SceneObject& bay) { bay.transform().setPosition(kOver); },
                                   {"enter:Bus"}},
                      StaticChange{"MovedByItsParent",
                                   kAway,
                                   [](SceneObject& holder, SceneObject&) { holder.transform().setPosition(-kAway); },
                                   {"enter:Bus"}},
                      StaticChange{"ScaledByItsParent",
                                   kAway,
                                   [](SceneObject& holder, SceneObject&) {
                                     // Scaling the holder shrinks the bay's offset too: 20 * 0.05
                                     // puts its centre at x = 1, right on the bus's face, so even
                                     // the shrunken box reaches into the bus.
                                     holder.transform().setLocalScale(glm::vec3(0.05f));
                                   },
                                   {"enter:Bus"}},
                      StaticChange{"Grown",
                                   {5, 0, 0},
                                   [](SceneObject&, SceneObject& bay) {
                                     // At x = 5 the bay spans 3 to 7 and misses the bus, which
                                     // ends at 1. With a width of 10 it spans 0 to 10 and overlaps
                                     // it without having moved.
                                     bay.get<Collider>()->size.x = 10;
                                     bay.get<Collider>()->refresh();
                                   },
                                   {"enter:Bus"}},
                      StaticChange{"MovedAway",
                                   kOver,
                                   [](SceneObject&, SceneObject& bay) { bay.transform().setPosition(kAway); },
                                   {"exit:Bus"}},
                      StaticChange{"MovedWhileOffThenOn",
                                   kAway,
                                   [](SceneObject&, SceneObject& bay) {
                                     bay.setActive(false);
                                     // Lets a whole frame pass with the bay off, so the move
                                     // happens while it is out of play. The last case has no frame
                                     // between off and on.
                                     Engine::get().frame(Time::fixedDeltaTime);
                                     bay.transform().setPosition(kOver);
                                     bay.setActive(true);
                                   },
                                   {"enter:Bus"}},
                      StaticChange{"SwitchedOffAndOnInOneFrame",
                                   kOver,
                                   [](SceneObject&, SceneObject& bay) {
                                     // Though the bay is back on before the next step, the old
                                     // pair does not carry on as a stay: it ends and a new one
                                     // begins, in that order.
                                     bay.setActive(false);
                                     bay.setActive(true);
                                   },
                                   {"exit:Bus", "enter:Bus"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The bus's side face is at x = 1 and the door is centred at 1.5. With the bus moved to 10, its
// own box ends at 11, short of the soldier's near face at 11.2, so only the door, now at 11.5, can
// meet the soldier. The soldier hears the collider's name, Door, while the event on the bus's side
// goes to the object with the body.
TEST_F(TriggerTest, TriggerChildRidesWithItsBodyAndReportsToIt) {
  // The bus's entry point: a trigger child of the bus meeting a static trigger.
  SceneObject& bus = box("Bus", {0, 0, 0}, {2, 2, 6});
  RigidBody& rb = body(bus, true);
  SceneObject& door = SceneObject::create("Door", &bus);
  door.transform().setLocalPosition({1.5f, 0, 0});
  door.add<Collider>().isTrigger = true;
  SceneObject& soldier = box("Soldier", {11.5f, 0, 0}, {0.6f, 2, 0.6f}, true);
  steps(2);
  EXPECT_EQ(bus.get<Recorder>()->enters, 0);  // the door is not inside its own bus
  rb.movePosition({10, 0, 0});
  steps(2);
  EXPECT_EQ(soldier.get<Recorder>()->log, (std::vector<std::string>{"enter:Door"}));
  EXPECT_EQ(bus.get<Recorder>()->log, (std::vector<std::string>{"enter:Soldier"}));
}

// The boxes overlap, but neither has a body, and a pair without one raises no events.
TEST_F(TriggerTest, StaticSolidsAndTriggersIgnoreEachOther) {
  SceneObject& bay = box("Bay", {0, 0, 0}, {4, 4, 4}, true);
  SceneObject& ground = box("Ground", {0, 0, 0}, {10, 1, 10});
  steps(5);
  EXPECT_EQ(bay.get<Recorder>()->enters, 0);
  EXPECT_EQ(ground.get<Recorder>()->enters, 0);
}

// Which side goes away while the body sits in the trigger.
struct Leaving {
  const char* name;
  bool trigger;  // the trigger goes, else the body
  bool destroy;  // destroyed, else deactivated
};

class TriggerLeaving : public PhysicsTest, public ::testing::WithParamInterface<Leaving> {};

TEST_P(TriggerLeaving, RaisesExitOnTheSideThatStays) {
  SceneObject& zone = box("Zone", {0, 0, 0}, {4, 4, 4}, true);
  SceneObject& mover = box("Mover", {0, 0, 0}, {1, 1, 1});
  body(mover, true);
  steps(3);
  SceneObject& going = GetParam().trigger ? zone : mover;
  SceneObject& staying = GetParam().trigger ? mover : zone;
  Recorder& stays = *staying.get<Recorder>();
  const int staysBefore = stays.stays;
  // Copied now, since the object may be gone by the time its name is compared.
  const std::string goingName = going.name();
  if (GetParam().destroy) {
    going.destroy();
  } else {
    going.setActive(false);
  }
  steps(1);
  EXPECT_EQ(stays.exits, 1);
  EXPECT_EQ(stays.log.back(), "exit:" + goingName);
  // The step that raises the exit must not raise a stay too.
  EXPECT_EQ(stays.stays, staysBefore);
  steps(3);
  EXPECT_EQ(stays.exits, 1);
  EXPECT_EQ(stays.stays, staysBefore);
  // Only a deactivated object can come back. A destroyed one must not be touched through going any
  // more.
  if (!GetParam().destroy) {
    EXPECT_EQ(going.get<Recorder>()->exits, 0);  // switched off: it hears nothing
    going.setActive(true);
    steps(1);
    // Coming back inside the trigger is a fresh overlap, so a second enter follows.
    EXPECT_EQ(stays.enters, 2);
  }
}

INSTANTIATE_TEST_SUITE_P(Sides, TriggerLeaving,
                         ::testing::Values(Leaving{"BodyDeactivated", false, false},
                                           Leaving{"TriggerDeactivated", true, false},
                                           Leaving{"BodyDestroyed", false, true},
                                           Leaving{"TriggerDestroyed", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, HookSwitchingTheTriggerOffMidDispatchIsSafeAndExitsNextStep) {
  SceneObject& bay = box("Bay", {0, 0, 0}, {6, 4, 6}, true);
  SceneObject& bus = box("Bus", {0, 0, 0}, {2, 2, 4});
  SceneObject& other = box("Other", {1, 0, 0}, {1, 1, 1});
  body(bus, true);
  body(other, true);
  Recorder& rec = *bus.get<Recorder>();
  rec.onStay = [&](Collider& c) {
    // The Recorder counts a stay before it calls the hook, so this fires in the fifth one. Step 1
    // enters, steps 2 to 6 stay, step 7 brings the exit and steps 8 to 10 nothing.
    if (rec.stays == 5) c.object().setActive(false);
  };
  steps(10);
  EXPECT_EQ(rec.stays, 5);
  EXPECT_EQ(rec.exits, 1);
  // The other body's pair with the switched-off bay ended the same way.
  EXPECT_EQ(other.get<Recorder>()->exits, 1);
  // The bay is off when its pairs end, so it hears no exit itself.
  EXPECT_EQ(bay.get<Recorder>()->exits, 0);
}

TEST_F(TriggerTest, DestroyedInsideAHookExitsWhileItCanStillBeNamed) {
  SceneObject& coin = box("Coin", {0, 0, 0}, {1, 1, 1}, true);
  SceneObject& bus = box("Bus", {0, 0, 0}, {2, 2, 4});
  body(bus, true);
  Recorder& rec = *bus.get<Recorder>();
  // Step 1 enters and step 2 gives the only stay, in which the coin is destroyed. The exit still
  // has to carry the name Coin, so the object must be readable until that event is out.
  rec.onStay = [&](Collider& c) { c.object().destroy(); };
  steps(4);
  EXPECT_EQ(rec.stays, 1);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"enter:Coin", "exit:Coin"}));
  (void)coin;
}

}  // namespace
