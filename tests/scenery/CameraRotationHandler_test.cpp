/*
 * Feeds pointer input to a rotation handler and checks the headings of its target and of the pivot
 * that follows. The objects are member initialisers, which run after the FrameTest constructor has
 * reset the engine, and SetUp then links them to the handler.
 */
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Input.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "scenery/CameraRotationHandler.h"
#include "scenery/FrameFixture.h"

using namespace platform;

namespace {

class PivotTest : public FrameTest {
 protected:
  SceneObject& pivot = SceneObject::create("cameraParentPivot");
  SceneObject& bus = SceneObject::create("targetObject");
  CameraRotationHandler& handler = SceneObject::create("showroom").add<CameraRotationHandler>();
  void SetUp() override {
    handler.cameraParentPivot = &pivot.transform();
    handler.targetObject = &bus.transform();
  }
  float busHeading() const { return headingOf(bus.transform().forward()); }
};

TEST_F(PivotTest, DragTurnsTheTargetOneDegreePerFivePixelsFromTheNextFrame) {
  Input::pointerDown(0, {100.0f, 300.0f});
  frames(1);
  EXPECT_NEAR(busHeading(), 0.0f, 1e-4f) << "the press itself turns nothing";
  EXPECT_EQ(handler.prevPos, glm::vec3(100.0f, 300.0f, 0.0f));
  Input::pointerMove(0, {150.0f, 320.0f});
  frames(1);
  // The pointer moved 50 pixels right, and 50 / 5 is 10 degrees; the 20 pixels of vertical
  // movement add nothing.
  EXPECT_NEAR(busHeading(), 10.0f, 1e-3f);
  Input::pointerMove(0, {125.0f, 320.0f});
  frames(1);
  // Moving 25 pixels back takes off 5 degrees, so the turn is measured from the previous position
  // and not from the press.
  EXPECT_NEAR(busHeading(), 5.0f, 1e-3f);
  EXPECT_EQ(handler.prevPos, glm::vec3(125.0f, 320.0f, 0.0f));
}

TEST_F(PivotTest, UntouchedTargetTurnsAtCameraSpeedAndThePivotFollows) {
  handler.cameraSpeed = 30.0f;
  frames(60);
  // Sixty frames of 1/60 s at 30 degrees a second.
  EXPECT_NEAR(busHeading(), 30.0f, 1e-2f);
  const float pivotHeading = headingOf(pivot.transform().forward());
  EXPECT_GT(pivotHeading, 0.0f);
  EXPECT_LT(pivotHeading, 30.0f) << "follows gradually, behind the target";
}

TEST_F(PivotTest, ReleasedPointerGoesBackToTheIdleTurn) {
  handler.cameraSpeed = 60.0f;
  Input::pointerDown(0, {100.0f, 300.0f});
  frames(1);
  Input::pointerUp(0, {100.0f, 300.0f});
  frames(1);
  // One idle frame at 60 degrees a second turns 1 degree.
  EXPECT_NEAR(busHeading(), 1.0f, 1e-3f) << "the press frame turns nothing, the release frame idles";
}

}  // namespace
