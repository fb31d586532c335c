/*
 * Checks the sliding bus door: which door registers itself as the shared instance, and how its two
 * leaves tween between the open and closed positions. The fixture places the leaves at their
 * closed positions, and the tests count 60 frames for each one-second move while watching the
 * number of running tweens.
 */
#include "boarding/DoorAnimation.h"
#include "platform/core/SceneObject.h"
#include "platform/motion/Tween.h"
#include "scenery/FrameFixture.h"

using namespace platform;

namespace {

class DoorTest : public FrameTest {
 protected:
  // Members are initialised in this order, so the bus has to come before the leaves that take it
  // as parent.
  SceneObject& bus = SceneObject::create("bus");
  SceneObject& leaf = SceneObject::create("Door", &bus);
  SceneObject& leaf2 = SceneObject::create("door2", &bus);
  DoorAnimation& door = bus.add<DoorAnimation>();
  DoorTest() {
    leaf.transform().setLocalPosition({1.0f, 0.0f, 0.0f});
    leaf2.transform().setLocalPosition({-1.0f, 0.0f, 0.0f});
    door.Door = &leaf;
    door.door2 = &leaf2;
    // Open and closed differ only in z, by 1.2 in opposite directions, so progress can be read
    // from that one coordinate.
    door.DoorOpenn = {1.0f, 0.0f, 1.2f};
    door.DoorOpenn2 = {-1.0f, 0.0f, -1.2f};
    door.DoorClose = {1.0f, 0.0f, 0.0f};
    door.DoorClose2 = {-1.0f, 0.0f, 0.0f};
  }
};

TEST_F(DoorTest, LastBusToStartIsTheInstance) {
  frames(1);
  EXPECT_EQ(DoorAnimation::instance(), &door);
  auto& other = SceneObject::create("bus2").add<DoorAnimation>();
  EXPECT_EQ(DoorAnimation::instance(), &door) << "registers on its first frame, not before";
  frames(1);
  EXPECT_EQ(DoorAnimation::instance(), &other);
}

TEST_F(DoorTest, LeavesKeepTheirScenePoseUntilTheFirstCall) {
  frames(30);
  EXPECT_EQ(leaf.transform().localPosition(), glm::vec3(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(Tween::running(), 0);
}

TEST_F(DoorTest, OpensThenClosesBothLeavesInOneSecond) {
  frames(1);
  door.DoorOpen();
  EXPECT_EQ(Tween::running(), 2) << "both leaves at once";
  frames(30);
  // Half a second into the move. Only the range is checked, so the test does not depend on the
  // easing curve.
  const float halfway = leaf.transform().localPosition().z;
  EXPECT_GT(halfway, 0.0f);
  EXPECT_LT(halfway, 1.2f);
  frames(30);
  EXPECT_EQ(leaf.transform().localPosition(), door.DoorOpenn);
  EXPECT_EQ(leaf2.transform().localPosition(), door.DoorOpenn2);
  EXPECT_EQ(Tween::running(), 0);

  door.doorClose();
  frames(60);
  EXPECT_EQ(leaf.transform().localPosition(), door.DoorClose);
  EXPECT_EQ(leaf2.transform().localPosition(), door.DoorClose2);
}

TEST_F(DoorTest, ACloseDuringTheOpeningDoesNotCancelIt) {
  frames(1);
  door.DoorOpen();
  frames(30);
  door.doorClose();
  // Two tweens per call: the opening pair still runs beside the closing pair. The opening ends 60
  // frames after its start and the closing at frame 90, so the closing writes the final position.
  EXPECT_EQ(Tween::running(), 4);
  frames(60);
  EXPECT_EQ(Tween::running(), 0);
  EXPECT_EQ(leaf.transform().localPosition(), door.DoorClose) << "the later move ends last";
}

}  // namespace
