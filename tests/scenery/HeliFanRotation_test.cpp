/*
 * Steps rotating components through a known number of frames and checks the speed or the pose they
 * reach. A frame lasts 1/60 s, so a rate per second divided by 60 gives the change each frame
 * should make. Each test builds its own object, sets the public fields first and then calls
 * frames(), because the components do their work only as frames run.
 */
#include <glm/gtc/quaternion.hpp>

#include "platform/core/SceneObject.h"
#include "scenery/FrameFixture.h"
#include "scenery/HeliFanRotation.h"
#include "scenery/SI_Spinner.h"

using namespace platform;

namespace {

using Axis = HeliFanRotation::Axis;

class RotorTest : public FrameTest {};

struct RampCase {
  Axis axis;
  bool slowing;
  float speedAfterFirstFrame;
};

class RotorRampTest : public RotorTest, public ::testing::WithParamInterface<RampCase> {};

TEST_P(RotorRampTest, FirstFrameRamp) {
  auto& rotor = SceneObject::create("rotor").add<HeliFanRotation>();
  rotor.HeliAxisToRotate = GetParam().axis;
  rotor.IsSlowing = GetParam().slowing;
  frames(1);
  EXPECT_NEAR(rotor.Speed, GetParam().speedAfterFirstFrame, 1e-2f);
}

// An untouched Speed starts at 10000, and a ramp of 5000 a second moves it by 83.3 in one frame,
// to 10083.3 or 9916.7. The Y and Z rows expect no ramp at all.
INSTANTIATE_TEST_SUITE_P(Axes, RotorRampTest,
                         ::testing::Values(RampCase{Axis::X, false, 10000.0f + 5000.0f / 60.0f},
                                           RampCase{Axis::X, true, 10000.0f - 5000.0f / 60.0f},
                                           RampCase{Axis::Y, true, 10000.0f}, RampCase{Axis::Y, false, 10000.0f},
                                           RampCase{Axis::Z, true, 10000.0f}));

// The cap is tested before the step is added, so the first frame overshoots to about 10083.3 and
// later frames add nothing. Exact equality holds because Speed is no longer written to a new
// value.
TEST_F(RotorTest, SpinningUpSettlesJustAboveTheCap) {
  auto& rotor = SceneObject::create("rotor").add<HeliFanRotation>();
  frames(1);
  const float capped = rotor.Speed;
  frames(100);
  EXPECT_GT(capped, 10000.0f);
  EXPECT_EQ(rotor.Speed, capped);
}

TEST_F(RotorTest, SlowingDropsBelowZeroAndStays) {
  auto& rotor = SceneObject::create("rotor").add<HeliFanRotation>();
  rotor.IsSlowing = true;
  frames(60);
  EXPECT_NEAR(rotor.Speed, 5000.0f, 1.0f) << "5000 degrees per second lost each second";
  // 120 frames at 83.3 each use up the 10000, give or take rounding. The 121st takes Speed below
  // zero whichever way the rounding falls.
  frames(61);
  EXPECT_LT(rotor.Speed, 0.0f);
  const float settled = rotor.Speed;
  frames(30);
  EXPECT_EQ(rotor.Speed, settled);
}

TEST_F(RotorTest, TurnsAboutItsOwnAxisOnly) {
  for (Axis axis : {Axis::X, Axis::Y, Axis::Z}) {
    auto& rotor = SceneObject::create("rotor").add<HeliFanRotation>();
    rotor.HeliAxisToRotate = axis;
    rotor.Speed = 60.0f;  // well below the X cap: ramps, but keeps the check simple
    frames(1);
    glm::vec3 unit(0.0f);
    // Indexing the vector by the enum value relies on X, Y and Z being 0, 1 and 2.
    unit[static_cast<int>(axis)] = 1.0f;
    const glm::quat expected = glm::angleAxis(glm::radians(rotor.rot), unit);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(glm::abs(glm::dot(rotor.transform().localRotation(), expected)), 1.0f, 1e-5f);
    // A turn about an axis leaves that axis where it was; any tilt would move it.
    EXPECT_LT(glm::length(rotor.transform().localRotation() * unit - unit), 1e-5f);
  }
}

TEST_F(RotorTest, StartsFromItsPlacedAngleAndFreezesWhenDisabled) {
  auto& object = SceneObject::create("wheel");
  object.transform().setLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1)));
  auto& wheel = object.add<HeliFanRotation>();
  wheel.HeliAxisToRotate = Axis::Z;
  wheel.Speed = 60.0f;
  frames(1);
  // 30 degrees as placed plus 60/60 for one frame. Starting from zero would give 1.
  EXPECT_NEAR(wheel.rot, 31.0f, 1e-3f);
  EXPECT_EQ(wheel.Body, &object.transform());
  wheel.setEnabled(false);
  const glm::quat held = object.transform().localRotation();
  frames(10);
  EXPECT_EQ(object.transform().localRotation(), held);
  wheel.setEnabled(true);
  frames(1);
  EXPECT_NEAR(wheel.rot, 32.0f, 1e-3f) << "carries on from where it stopped";
}

TEST_F(RotorTest, SpinnerTurnsAtItsRate) {
  auto& spinner = SceneObject::create("spinner").add<SI_Spinner>();
  spinner.m_spin = glm::vec3(0.0f, 90.0f, 0.0f);
  frames(60);
  const glm::vec3 facing = spinner.transform().localRotation() * glm::vec3(0, 0, -1);
  // Forward is -Z, and 90 degrees about +Y carries it to -X.
  EXPECT_NEAR(facing.x, -1.0f, 1e-3f) << "a quarter turn about Y";
  EXPECT_EQ(spinner.m_transform, &spinner.transform());
}

}  // namespace
