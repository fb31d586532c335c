/*
 * Checks the points where a scripted car waits for the player's bus. While the bus is inside, each
 * stay call disables the car's way-point follower and its wheel rotation; an exit starts a 1.8 s
 * wait that enables them again. The tests call the trigger handlers by hand and count frames.
 * Several points can share one car, and a pending resume is not cancelled, so the tests also check
 * that the next stay call stops the car again.
 */
#include <vector>

#include "boarding/StoppingPointHandler.h"
#include "boarding/WayPointHandler.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "scenery/FrameFixture.h"
#include "scenery/HeliFanRotation.h"

using namespace platform;

namespace {

class StoppingPointTest : public FrameTest {
 protected:
  SceneObject& chain = SceneObject::create("WayPoints");
  SceneObject& car = SceneObject::create("car");
  WayPointHandler& actor = car.add<WayPointHandler>();
  std::vector<HeliFanRotation*> wheels;
  Collider& bus = busCollider();

  StoppingPointTest() {
    for (int i = 0; i < 2; ++i)
      SceneObject::create("wp" + std::to_string(i), &chain).transform().setPosition({i * 50.0f, 0, 0});
    actor.WayPoints = &chain.transform();
    actor.MoveSpeed = 10.0f;
    for (int i = 0; i < 4; ++i) {
      auto& wheel = SceneObject::create("wheel" + std::to_string(i), &car).add<HeliFanRotation>();
      wheel.HeliAxisToRotate = HeliFanRotation::Axis::X;
      wheels.push_back(&wheel);
    }
  }
  // Static because it needs nothing from the fixture; it runs while the members are still being
  // initialised.
  static Collider& busCollider() {
    auto& object = SceneObject::create("bus");
    object.setTag("Player");
    auto& collider = object.add<Collider>();
    collider.isTrigger = false;
    return collider;
  }
  // Every point made here controls the same car and the same four wheels, so two points in one
  // test act on shared state.
  StoppingPointHandler& point(const char* name) {
    auto& stop = SceneObject::create(name).add<StoppingPointHandler>();
    stop.wph = &actor;
    stop.wheelRot = wheels;
    return stop;
  }
  // One disabled wheel is enough to make this false; it is true only when all four are turning.
  bool wheelsEnabled() const {
    for (auto* w : wheels) {
      if (!w->enabled()) return false;
    }
    return true;
  }
};

TEST_F(StoppingPointTest, LastToStartIsRegisteredAndStartsOutside) {
  point("a");
  auto& b = point("b");
  // Set before the first frame, to show that starting the point clears the flag.
  b.entered = true;
  frames(1);
  EXPECT_EQ(StoppingPointHandler::instance(), &b);
  EXPECT_FALSE(b.entered);
}

TEST_F(StoppingPointTest, HaltsWhileTheBusIsInsideAndDrivesOn18SecondsAfterItLeft) {
  auto& stop = point("stop");
  frames(5);
  // The bus is not moved into the point; the handler is called as physics would call it.
  stop.onTriggerStay(bus);
  EXPECT_TRUE(stop.entered);
  EXPECT_FALSE(actor.enabled());
  EXPECT_FALSE(wheelsEnabled());
  const glm::vec3 held = car.transform().position();
  // The stay call is repeated with each frame, as it would be while the bus really stands inside.
  for (int i = 0; i < 30; ++i) {
    stop.onTriggerStay(bus);
    frames(1);
  }
  EXPECT_EQ(car.transform().position(), held);

  stop.onTriggerExit(bus);
  EXPECT_FALSE(stop.entered);
  // 1.8 s is 108 frames: after 107 the car still waits, and the next frame releases it.
  frames(107);
  EXPECT_FALSE(actor.enabled()) << "still waiting after 1.78 s";
  EXPECT_EQ(car.transform().position(), held);
  frames(1);
  EXPECT_TRUE(actor.enabled());
  EXPECT_TRUE(wheelsEnabled());
  // Being enabled again is not enough; one more frame shows that the car really moves.
  frames(1);
  EXPECT_NE(car.transform().position(), held);
}

TEST_F(StoppingPointTest, OnlyThePlayerCounts) {
  auto& stop = point("stop");
  auto& other = SceneObject::create("truck").add<Collider>();
  frames(1);
  stop.onTriggerStay(other);
  EXPECT_FALSE(stop.entered);
  EXPECT_TRUE(actor.enabled());
  // Set by hand, so that an exit by the wrong object has something to clear if the tag were
  // ignored.
  stop.entered = true;
  stop.onTriggerExit(other);
  EXPECT_TRUE(stop.entered);
}

TEST_F(StoppingPointTest, AResumeLeftOverFromAnEarlierExitIsUndoneByTheNextStay) {
  auto& stop = point("stop");
  frames(1);
  stop.onTriggerStay(bus);
  stop.onTriggerExit(bus);
  frames(60);
  stop.onTriggerStay(bus);  // back inside before the resume fires
  // That makes 110 frames since the exit, past the 108 of the pending resume, with no stay call in
  // between to hide it.
  frames(50);
  EXPECT_TRUE(actor.enabled()) << "the earlier resume is not cancelled";
  stop.onTriggerStay(bus);
  EXPECT_FALSE(actor.enabled());
  EXPECT_FALSE(wheelsEnabled());
}

TEST_F(StoppingPointTest, TwoPointsForOneActor) {
  auto& first = point("first");
  auto& second = point("second");
  frames(1);
  first.onTriggerStay(bus);
  first.onTriggerExit(bus);
  // Stops a car that is already stopped, while the first point's resume is still pending.
  second.onTriggerStay(bus);
  frames(110);  // the first point's resume fires while the bus is in the second
  EXPECT_TRUE(actor.enabled());
  second.onTriggerStay(bus);
  EXPECT_FALSE(actor.enabled()) << "the second point stops it again at the next step";
}

}  // namespace
