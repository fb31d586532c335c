/*
 * Checks which of several components becomes the shared instance, and that the button's pulse runs
 * on two overlapping tweens that never finish.
 */
#include "scenery/OkAnim.h"
#include "platform/core/SceneObject.h"
#include "platform/motion/Tween.h"
#include "scenery/FrameFixture.h"

using namespace platform;

namespace {

class OkAnimTest : public FrameTest {};

TEST_F(OkAnimTest, LastToStartIsTheInstance) {
  SceneObject::create("first").add<OkAnim>();
  auto& second = SceneObject::create("second").add<OkAnim>();
  frames(1);
  EXPECT_EQ(OkAnim::instance(), &second);
}

TEST_F(OkAnimTest, PulsesWithTwoEndlessTweens) {
  auto& button = SceneObject::create("ok");
  auto& anim = SceneObject::create("okAnim").add<OkAnim>();
  anim.ok = &button;
  anim.startRoutine(anim.moveOk());
  // The routine runs up to its first wait as soon as it is started, before any frame.
  EXPECT_EQ(Tween::running(), 1);
  frames(5);
  EXPECT_EQ(Tween::running(), 1) << "the second starts 0.1 s later";
  // Five frames are 0.083 s, short of the 0.1 s wait; seven are 0.117 s, past it.
  frames(2);
  EXPECT_EQ(Tween::running(), 2);

  float smallest = 1.0f;
  float largest = 0.0f;
  for (int i = 0; i < 240; ++i) {
    frames(1);
    const glm::vec3 s = button.transform().localScale();
    EXPECT_EQ(s.x, s.y);
    EXPECT_EQ(s.y, s.z);
    smallest = std::min(smallest, s.x);
    largest = std::max(largest, s.x);
  }
  EXPECT_EQ(Tween::running(), 2) << "still looping after four seconds";
  EXPECT_LT(smallest, 0.75f);
  EXPECT_GT(largest - smallest, 0.1f) << "it pulses rather than settles";
}

}  // namespace
