/*
 * Starts tweens on scene objects, runs frames of 1/60 s and checks the values reached and the
 * number of tweens still running. A tween moves by scaled time and leaves that count when it
 * lands, when its object is destroyed, when the scene changes or when cancelAll is called; a
 * ping-pong has no end of its own. Frame counts are chosen against durations: a tween of 1 s has
 * to land on frame 60, not before and not after.
 */
#include "platform/motion/Tween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

using namespace platform;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::reset(); }
  void TearDown() override { Engine::reset(); }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) Engine::get().frame(kDt);
  }
};

// Joins the engine resets of TweenTest with an Ease parameter, so the test below runs once for
// each ease.
class TweenEaseTest : public TweenTest, public ::testing::WithParamInterface<Ease> {};

TEST_P(TweenEaseTest, ReachesExactlyItsEndValueAtItsDuration) {
  auto& o = SceneObject::create("o");
  o.transform().setLocalPosition({1, 2, 3});
  Tween::moveLocal(o, {4.1f, -0.3f, 7.7f}, 1.0f, GetParam());
  run(59);
  EXPECT_NE(o.transform().localPosition(), glm::vec3(4.1f, -0.3f, 7.7f)) << "not there before its time";
  run(1);
  // The comparison is exact on purpose. Values such as 4.1 and -0.3 have no exact float form, so
  // an end that is merely interpolated could come out a bit off.
  EXPECT_EQ(o.transform().localPosition(), glm::vec3(4.1f, -0.3f, 7.7f));
  EXPECT_EQ(Tween::running(), 0);
}

INSTANTIATE_TEST_SUITE_P(Eases, TweenEaseTest,
                         ::testing::Values(Ease::Linear, Ease::InOutQuad, Ease::OutQuad, Ease::InOutSine));

TEST_F(TweenTest, EasesStartAndEndOnTheirEnds) {
  for (Ease ease : {Ease::Linear, Ease::InOutQuad, Ease::OutQuad, Ease::InOutSine}) {
    EXPECT_FLOAT_EQ(applyEase(ease, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(applyEase(ease, 1.0f), 1.0f);
    // Halfway the eases differ from one another, so only lying strictly between the ends is asked
    // of them all.
    EXPECT_GT(applyEase(ease, 0.5f), 0.0f);
    EXPECT_LT(applyEase(ease, 0.5f), 1.0f);
  }
}

TEST_F(TweenTest, HalfwayLinearIsHalfway) {
  auto& o = SceneObject::create("o");
  Tween::scale(o, {3, 3, 3}, 1.0f, Ease::Linear);
  run(30);
  // The scale goes from 1 to 3, so half the time gives 2.
  EXPECT_NEAR(o.transform().localScale().x, 2.0f, 1e-4f);
}

TEST_F(TweenTest, TwoTweensOnOneObjectBothComplete) {
  auto& o = SceneObject::create("o");
  Tween::moveLocal(o, {0, 5, 0}, 0.5f);
  Tween::scale(o, {2, 2, 2}, 1.0f);
  EXPECT_EQ(Tween::running(), 2);
  run(30);
  EXPECT_EQ(o.transform().localPosition(), glm::vec3(0, 5, 0));
  EXPECT_EQ(Tween::running(), 1) << "the move is done, the scale goes on";
  run(30);
  EXPECT_EQ(o.transform().localScale(), glm::vec3(2, 2, 2));
  EXPECT_EQ(Tween::running(), 0);
}

TEST_F(TweenTest, ALaterMoveDoesNotCancelAnEarlierOne) {
  // The door: open, then close while still opening; the later one is where it ends.
  auto& door = SceneObject::create("door");
  Tween::moveLocal(door, {1, 0, 0}, 1.0f);
  run(20);
  Tween::moveLocal(door, {-1, 0, 0}, 1.0f);
  EXPECT_EQ(Tween::running(), 2);
  // The opening move ends at frame 60 and the closing one at frame 80, so for the last 20 frames
  // only the later one writes the position.
  run(60);
  EXPECT_EQ(door.transform().localPosition(), glm::vec3(-1, 0, 0));
  EXPECT_EQ(Tween::running(), 0);
}

TEST_F(TweenTest, DestroyedObjectEndsTheTweenQuietly) {
  auto& o = SceneObject::create("o");
  Tween::moveLocal(o, {0, 5, 0}, 1.0f);
  run(10);
  o.destroy();
  // The count is read after two frames, so the tween need not end inside destroy itself.
  run(2);
  EXPECT_EQ(Tween::running(), 0);
}

TEST_F(TweenTest, SceneSwitchEndsItsTweens) {
  // The next scene is empty and starts no tweens, so whatever is still counted comes from the old
  // one.
  Engine::get().registerScene("next", SceneDefinition{{}, [](Scene&, std::shared_ptr<void>) {}});
  auto& o = SceneObject::create("o");
  // An endless tween is used because it could not reach a count of 0 by running out.
  Tween::scalePingPong(o, {2, 2, 2}, 0.5f);
  Engine::get().loadScene("next");
  run(3);
  EXPECT_EQ(Tween::running(), 0);
}

TEST_F(TweenTest, PingPongOscillatesForEver) {
  auto& o = SceneObject::create("o");
  o.transform().setLocalScale({1, 1, 1});
  Tween::scalePingPong(o, {0.5f, 0.5f, 0.5f}, 1.0f);
  float lowest = 1.0f;
  float highest = 0.0f;
  int turns = 0;
  float previous = 1.0f;
  float direction = 0.0f;
  for (int frame = 0; frame < 60 * 10; ++frame) {
    run(1);
    const float s = o.transform().localScale().x;
    lowest = std::min(lowest, s);
    highest = std::max(highest, s);
    const float now = s - previous;
    // A turn is a change of direction between two frames that moved. Frames without movement leave
    // direction as it was, so a moment's rest at either end is neither counted nor hides the turn.
    if (now != 0.0f && direction != 0.0f && (now > 0.0f) != (direction > 0.0f)) ++turns;
    if (now != 0.0f) direction = now;
    previous = s;
    ASSERT_GE(s, 0.5f - 1e-5f);
    ASSERT_LE(s, 1.0f + 1e-5f);
  }
  EXPECT_NEAR(lowest, 0.5f, 1e-3f);
  EXPECT_NEAR(highest, 1.0f, 1e-3f);
  // The turns fall between the ten legs, at 1 to 9 s; the one at 10 s would only show on the frame
  // after the last.
  EXPECT_EQ(turns, 9) << "10 s of 1 s legs turn nine times";
  EXPECT_EQ(Tween::running(), 1);
}

TEST_F(TweenTest, TwoPingPongsOnOneObjectRunTogether) {
  // The pulsing OK button: two endless scale loops on one object.
  auto& ok = SceneObject::create("ok");
  Tween::scalePingPong(ok, {0.5f, 0.5f, 0.5f}, 1.0f);
  run(6);
  Tween::scalePingPong(ok, {0.7f, 0.7f, 0.7f}, 1.0f);
  run(600);
  EXPECT_EQ(Tween::running(), 2);
  // Both loops go in one call, with no frame needed before the count drops.
  Tween::cancelAll(ok);
  EXPECT_EQ(Tween::running(), 0);
}

TEST_F(TweenTest, FollowsScaledTime) {
  auto& o = SceneObject::create("o");
  Tween::moveLocal(o, {0, 1, 0}, 1.0f);
  Time::setScale(0.0f);
  // This is 2 s of real time, twice the duration, so a tween that ignored the scale would have
  // landed.
  run(120);
  EXPECT_EQ(o.transform().localPosition(), glm::vec3(0.0f));
  Time::setScale(2.0f);
  // 30 frames at double speed are 1 s of scaled time, the whole duration.
  run(30);
  EXPECT_EQ(o.transform().localPosition(), glm::vec3(0, 1, 0));
}

TEST_F(TweenTest, ZeroDurationLandsAtOnceAndBadLoopIsRefused) {
  auto& o = SceneObject::create("o");
  Tween::moveLocal(o, {1, 1, 1}, 0.0f);
  // No frame has run, so the value is set inside the call.
  EXPECT_EQ(o.transform().localPosition(), glm::vec3(1, 1, 1));
  std::string said;
  Log::setSink([&said](const std::string& line) { said = line; });
  Tween::moveLocalPingPong(o, {2, 2, 2}, 0.0f);
  Log::setSink({});
  // The refused loop is reported and leaves no tween behind.
  EXPECT_EQ(Tween::running(), 0);
  EXPECT_NE(said.find("half period above 0"), std::string::npos) << said;
}

}  // namespace
