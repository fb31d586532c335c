/*
 * Steps the engine at 60 frames a second and checks the poses an Animator gives to a figure's
 * named parts and to a barrier's arm. Tests set parameters, run enough frames for the pose to
 * settle, then compare each part's local transform with the one it was built with. The names
 * "sitt", "walk", "speed" and "checkpost" work because they are registered before any test starts.
 * That registration is shared, so a test that changes it must restore it.
 */
#include "platform/motion/Animator.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

using namespace platform;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::reset(); }
  void TearDown() override { Engine::reset(); }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) Engine::get().frame(kDt);
  }
  // Degrees between a part's rotation and the one it was built with.
  static float turnedFrom(const SceneObject& part, const glm::quat& rest) {
    // Taking the rest rotation out first leaves only what the pose added. The angle has no sign,
    // so a leg bent forward and one bent backward both read 90; tests that care about direction
    // rotate a vector as well.
    return glm::degrees(glm::angle(glm::inverse(rest) * part.transform().localRotation()));
  }
};

class FigureTest : public AnimatorTest {
 protected:
  void SetUp() override {
    AnimatorTest::SetUp();
    figure = &SceneObject::create("figure");
    body = &SceneObject::create("Body", figure);
    body->transform().setLocalPosition({0, 1.2f, 0});
    for (const char* name : {"Head", "ArmL", "ArmR"}) SceneObject::create(name, body);
    legL = &SceneObject::create("LegL", figure);
    legR = &SceneObject::create("LegR", figure);
    legL->transform().setLocalPosition({-0.15f, 0.9f, 0});
    // This leg starts turned 10 degrees about Y, so the tests notice a pose that overwrites the
    // rest rotation instead of adding to it.
    legL->transform().setLocalRotation(glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 1, 0)));
    armL = body->child("ArmL");
    animator = &figure->add<Animator>();
  }
  float legSwing() const { return turnedFrom(*legL, glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 1, 0))); }

  SceneObject* figure = nullptr;
  SceneObject* body = nullptr;
  SceneObject* legL = nullptr;
  SceneObject* legR = nullptr;
  SceneObject* armL = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ParametersReadBackAndDefaultToOff) {
  auto& o = SceneObject::create("o");
  auto& a = o.add<Animator>();
  EXPECT_FALSE(a.getBool("walk"));
  EXPECT_FLOAT_EQ(a.getFloat("speed"), 0.0f);
  a.setBool("walk", true);
  a.setFloat("speed", 0.5f);
  EXPECT_TRUE(a.getBool("walk"));
  EXPECT_FLOAT_EQ(a.getFloat("speed"), 0.5f);
}

// The walk flag alone gives the state "Walk" but no movement; speed is what swings the limbs. The
// widest angle is tracked over every frame because a single sample could fall where the leg passes
// through rest.
TEST_F(FigureTest, LimbsSwingOnlyWhileSpeedIsAboveZero) {
  animator->setBool("walk", true);
  float widest = 0.0f;
  for (int i = 0; i < 60; ++i) {
    run(1);
    widest = std::max(widest, legSwing());
  }
  EXPECT_EQ(animator->state(), "Walk");
  EXPECT_LT(widest, 1e-3f) << "walk without speed stands";

  animator->setFloat("speed", 1.0f);
  for (int i = 0; i < 120; ++i) {
    run(1);
    widest = std::max(widest, legSwing());
  }
  EXPECT_GT(widest, 20.0f);
  EXPECT_GT(turnedFrom(*armL, glm::quat(1, 0, 0, 0)), 0.0f);

  animator->setFloat("speed", 0.0f);
  run(60);
  EXPECT_LT(legSwing(), 1e-3f) << "back at rest once stopped";
  EXPECT_LT(turnedFrom(*armL, glm::quat(1, 0, 0, 0)), 1e-3f);
}

// Counts how often the right leg's X angle changes sign in 600 frames, ten seconds. That leg was
// built without rotation, so its angle is the swing itself. More crossings in the same time mean a
// quicker stride.
TEST_F(FigureTest, FasterSpeedStridesFaster) {
  auto countSwings = [this](float speed) {
    animator->setFloat("speed", speed);
    int crossings = 0;
    float previous = 0.0f;
    for (int i = 0; i < 600; ++i) {
      run(1);
      const float x = glm::eulerAngles(legR->transform().localRotation()).x;
      if ((x > 0.0f) != (previous > 0.0f)) ++crossings;
      previous = x;
    }
    return crossings;
  };
  const int slow = countSwings(0.5f);
  const int fast = countSwings(2.0f);
  EXPECT_GT(fast, slow);
}

TEST_F(FigureTest, SitBendsLegsForwardAndLowersTheFigure) {
  animator->setBool("sitt", true);
  run(60);
  EXPECT_EQ(animator->state(), "Sit");
  EXPECT_NEAR(turnedFrom(*legR, glm::quat(1, 0, 0, 0)), 90.0f, 1e-3f);
  // The 90 degrees above would also fit a leg bent backward. A leg hanging along -Y must end up
  // along -Z, which is forward here.
  const glm::vec3 pointing = legR->transform().localRotation() * glm::vec3(0, -1, 0);
  EXPECT_NEAR(pointing.z, -1.0f, 1e-4f) << "a leg that hung down points forward";
  EXPECT_NEAR(body->transform().localPosition().y, 1.2f - animator->sitDrop, 1e-4f);
  // The legs hang from the figure and not from Body, so they have to be lowered by sitDrop
  // themselves. This one was built at height 0 and ends at -sitDrop.
  EXPECT_NEAR(legR->transform().localPosition().y, -animator->sitDrop, 1e-4f);
  EXPECT_EQ(armL->transform().localPosition(), glm::vec3(0.0f)) << "rides with Body, not lowered twice";

  animator->setBool("sitt", false);
  run(60);
  EXPECT_EQ(animator->state(), "Idle");
  EXPECT_LT(turnedFrom(*legR, glm::quat(1, 0, 0, 0)), 1e-3f);
  // The tolerance is wide because the idle pose keeps moving Body up and down around 1.2.
  EXPECT_NEAR(body->transform().localPosition().y, 1.2f, 0.02f) << "standing, breathing a little";
}

TEST_F(FigureTest, IdleBreathesWithoutMovingLimbs) {
  // Both start far outside the possible heights, so the first frame replaces them. Over five
  // seconds Body must travel more than 0.005 but less than 0.05, while the left leg is checked on
  // each frame.
  float low = 10.0f;
  float high = -10.0f;
  for (int i = 0; i < 300; ++i) {
    run(1);
    low = std::min(low, body->transform().localPosition().y);
    high = std::max(high, body->transform().localPosition().y);
    ASSERT_LT(legSwing(), 1e-3f);
  }
  EXPECT_EQ(animator->state(), "Idle");
  EXPECT_GT(high - low, 0.005f);
  EXPECT_LT(high - low, 0.05f);
}

TEST_F(AnimatorTest, BarrierOpensWhileCheckpostHoldsAndCloses) {
  auto& barrier = SceneObject::create("barrier");
  auto& arm = SceneObject::create("Arm", &barrier);
  auto& animator = barrier.add<Animator>();
  animator.kind = Animator::Kind::Barrier;
  run(10);
  EXPECT_EQ(animator.state(), "Closed");
  EXPECT_LT(turnedFrom(arm, glm::quat(1, 0, 0, 0)), 1e-3f);

  animator.setBool("checkpost", true);
  // Five frames are too few to finish the lift, so an arm that jumped straight to 80 degrees would
  // fail here.
  run(5);
  const float partway = turnedFrom(arm, glm::quat(1, 0, 0, 0));
  EXPECT_GT(partway, 0.0f);
  EXPECT_LT(partway, 80.0f) << "it lifts smoothly";
  run(60);
  EXPECT_EQ(animator.state(), "Open");
  EXPECT_NEAR(turnedFrom(arm, glm::quat(1, 0, 0, 0)), 80.0f, 1e-3f);
  // The arm points along its local +X, so at 80 degrees its tip is sin(80), about 0.985, above the
  // pivot. A turn the other way would make this negative.
  const glm::vec3 tip = arm.transform().localRotation() * glm::vec3(1, 0, 0);
  EXPECT_NEAR(tip.y, std::sin(glm::radians(80.0f)), 1e-4f) << "about its local Z, tip up";

  animator.setBool("checkpost", false);
  run(60);
  EXPECT_EQ(animator.state(), "Closed");
  EXPECT_LT(turnedFrom(arm, glm::quat(1, 0, 0, 0)), 1e-3f);
}

// The parameters the poses follow are the game's to name: under other names
// the figure sits and the barrier opens by those, and "sitt" is only kept.
TEST_F(FigureTest, PosesFollowTheParametersTheGameNames) {
  // The names belong to the class, not to one Animator, so they are kept here and put back at the
  // end for the tests that follow.
  const Animator::Parameters game = Animator::parameters();
  Animator::setParameters({"seated", "strolling", "pace", "raised"});
  animator->setBool("sitt", true);
  run(30);
  // "sitt" is still stored as a plain value, but no pose listens to it under the new names.
  EXPECT_EQ(animator->state(), "Idle");
  animator->setBool("seated", true);
  run(60);
  EXPECT_EQ(animator->state(), "Sit");
  EXPECT_NEAR(turnedFrom(*legR, glm::quat(1, 0, 0, 0)), 90.0f, 1e-3f);

  auto& barrier = SceneObject::create("barrier");
  auto& arm = SceneObject::create("Arm", &barrier);
  auto& lift = barrier.add<Animator>();
  lift.kind = Animator::Kind::Barrier;
  lift.setBool("checkpost", true);
  run(60);
  EXPECT_EQ(lift.state(), "Closed");
  lift.setBool("raised", true);
  run(60);
  EXPECT_EQ(lift.state(), "Open");
  EXPECT_NEAR(turnedFrom(arm, glm::quat(1, 0, 0, 0)), 80.0f, 1e-3f);
  Animator::setParameters(game);
}

// With no Body, legs or arms to pose, the frames must still run and the state still change. Speed
// alone is enough for "Walk" here, without the walk flag.
TEST_F(AnimatorTest, FigureWithoutPartsIsHarmless) {
  auto& o = SceneObject::create("empty");
  auto& a = o.add<Animator>();
  a.setFloat("speed", 1.0f);
  run(10);
  EXPECT_EQ(a.state(), "Walk");
}

}  // namespace
