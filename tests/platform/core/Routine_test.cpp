/*
 * Steps the engine by hand in frames of 1/60 s and checks in which frame, and in what order,
 * coroutines and delayed calls of a Behaviour go on. Small behaviours note how far they have come
 * after a co_await, and the tests compare these notes with the frames run. Starting a routine
 * already carries it to its first wait, before any frame. The engine is shared, so the fixture
 * resets it around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

using namespace platform;

namespace {

// Each number is added just after a wait ends, so the length of steps shows the progress: 2 means
// the first wait is over, 3 the single frame, 4 the second wait.
class Sequencer : public Behaviour {
 public:
  std::vector<int> steps;
  Routine run(float first, float second) {
    steps.push_back(0);
    co_await wait(first);
    steps.push_back(1);
    co_await nextFrame();
    steps.push_back(2);
    co_await wait(second);
    steps.push_back(3);
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::reset(); }
  void TearDown() override { Engine::reset(); }
  // Frames of 1/60 s until the predicate holds; -1 if it never does.
  template <class Pred>
  int framesUntil(Pred done, int limit) {
    for (int i = 1; i <= limit; ++i) {
      Engine::get().frame(1.0f / 60);
      if (done()) return i;
    }
    return -1;
  }
};

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenWaitsScaledTime) {
  auto& s = SceneObject::create("s").add<Sequencer>();
  s.startRoutine(s.run(0.5f, 1.0f));
  EXPECT_EQ(s.steps, std::vector<int>{0});
  // 0.5 s is 30 frames and 1 s is 60; each wait counts from the frame that ended the one before.
  EXPECT_EQ(framesUntil([&] { return s.steps.size() == 2; }, 100), 30);
  EXPECT_EQ(framesUntil([&] { return s.steps.size() == 3; }, 5), 1);
  EXPECT_EQ(framesUntil([&] { return s.steps.size() == 4; }, 100), 60);
  EXPECT_EQ(Engine::get().scheduler().pending(), 0u);
}

struct ScaleCase {
  float scale;
  int framesForHalfSecond;  // -1: not within the limit
};

class RoutineScaleTest : public RoutineTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(RoutineScaleTest, WaitsAndDelayedCallsCountScaledTime) {
  Time::setScale(GetParam().scale);
  auto& s = SceneObject::create("s").add<Sequencer>();
  int invoked = 0;
  s.startRoutine(s.run(0.5f, 0.0f));
  s.invoke([&] { ++invoked; }, 0.5f);
  const int frames = framesUntil([&] { return s.steps.size() >= 2; }, 600);
  EXPECT_EQ(frames, GetParam().framesForHalfSecond);
  EXPECT_EQ(invoked, frames == -1 ? 0 : 1);
}

// At scale 2 the half second passes in 15 frames. At 0.0001 the 600 frames add up to only 0.001 s
// of scaled time, and at 0 to nothing, so both run into the limit.
INSTANTIATE_TEST_SUITE_P(Scales, RoutineScaleTest,
                         ::testing::Values(ScaleCase{1.0f, 30}, ScaleCase{0.0001f, -1}, ScaleCase{0.0f, -1},
                                           ScaleCase{2.0f, 15}));

TEST_F(RoutineTest, TimeScaleBackToOneResumesAPausedWait) {
  Time::setScale(0.0001f);
  auto& s = SceneObject::create("s").add<Sequencer>();
  s.startRoutine(s.run(1.2f, 0.0f));
  EXPECT_EQ(framesUntil([&] { return s.steps.size() >= 2; }, 120), -1);
  Time::setScale(1.0f);
  // The 120 slow frames used up only 0.0002 s, so about 1.1998 s remain, or 72 frames; 71 is let
  // through for float rounding.
  const int frames = framesUntil([&] { return s.steps.size() >= 2; }, 120);
  EXPECT_GE(frames, 71);
  EXPECT_LE(frames, 72);
}

TEST_F(RoutineTest, RoutineStopsWithItsObject) {
  auto& holder = SceneObject::create("holder");
  auto& s = holder.add<Sequencer>();
  s.startRoutine(s.run(0.1f, 0.1f));
  holder.setActive(false);
  // No frame runs in between, so deactivation must remove the routine at once; destruction below
  // is checked after one more frame.
  EXPECT_EQ(Engine::get().scheduler().pending(), 0u) << "deactivation stops routines";

  holder.setActive(true);
  s.startRoutine(s.run(0.1f, 0.1f));
  holder.destroy();
  Engine::get().frame(1.0f / 60);
  EXPECT_EQ(Engine::get().scheduler().pending(), 0u);
}

TEST_F(RoutineTest, DelayedCallsSurviveDeactivationAndRepeat) {
  auto& o = SceneObject::create("o");
  auto& s = o.add<Sequencer>();
  int ticks = 0;
  s.invokeRepeating([&] { ++ticks; }, 0.1f, 0.25f);
  o.setActive(false);
  // 60 frames are 1 s, short of the fifth tick at 1.1 s. The second run would bring that tick and
  // three more if destroying the object did not end the repeats.
  for (int i = 0; i < 60; ++i) Engine::get().frame(1.0f / 60);
  EXPECT_EQ(ticks, 4);  // 0.1, 0.35, 0.6, 0.85
  o.destroy();
  for (int i = 0; i < 60; ++i) Engine::get().frame(1.0f / 60);
  EXPECT_EQ(ticks, 4);
}

class Logger : public Behaviour {
 public:
  std::vector<std::string> log;
  Routine after(float seconds, std::string name) {
    co_await wait(seconds);
    log.push_back(name);
  }
  Routine nextFrameThen(std::string name) {
    co_await nextFrame();
    log.push_back(name);
  }
};

TEST_F(RoutineTest, WhatIsDueInOneFrameRunsInStartOrderWhateverItsDueTime) {
  auto& l = SceneObject::create("l").add<Logger>();
  // One frame is about 0.0167 s, so A to E are all due in the first, though B and C fall due
  // before A. The wait of 0.02 s ends in the second frame, ahead of the late entries because it
  // was started before them.
  l.startRoutine(l.after(0.015f, "A"));
  l.startRoutine(l.after(0.005f, "B"));
  l.invoke(
      [&] {
        l.log.push_back("C");
        // Started during the tick: they wait for the next one, even when due.
        l.startRoutine(l.after(0.0f, "late wait"));
        l.startRoutine(l.nextFrameThen("late frame"));
        l.invoke([&] { l.log.push_back("late call"); }, 0.0f);
      },
      0.001f);
  l.startRoutine(l.nextFrameThen("D"));
  l.invoke([&] { l.log.push_back("E"); }, 0.0f);
  l.startRoutine(l.after(0.02f, "next frame"));
  Engine::get().frame(1.0f / 60);
  EXPECT_EQ(l.log, (std::vector<std::string>{"A", "B", "C", "D", "E"}));
  l.log.clear();
  Engine::get().frame(1.0f / 60);
  EXPECT_EQ(l.log, (std::vector<std::string>{"next frame", "late wait", "late frame", "late call"}));
}

TEST_F(RoutineTest, ManyWaitsEachEndOnTheirOwnFrameInStartOrder) {
  constexpr int kRoutines = 2000;
  constexpr float kFrame = 1.0f / 60;
  auto& l = SceneObject::create("l").add<Logger>();
  std::vector<float> waits;
  for (int i = 0; i < kRoutines; ++i) {
    // 37 and 300 share no factor, so the waits run through 300 different values in scattered order
    // and repeat every 300 routines. The longest is 299 * 0.0123, about 3.68 s or 221 frames,
    // within the limit of 300.
    waits.push_back(static_cast<float>((i * 37) % 300) * 0.0123f);
    l.startRoutine(l.after(waits.back(), std::to_string(i)));
  }
  std::vector<std::pair<int, int>> ended;  // frame, routine
  for (int frame = 1; frame <= 300 && l.log.size() < kRoutines; ++frame) {
    const std::size_t before = l.log.size();
    Engine::get().frame(kFrame);
    for (std::size_t k = before; k < l.log.size(); ++k) ended.emplace_back(frame, std::stoi(l.log[k]));
  }
  ASSERT_EQ(ended.size(), static_cast<std::size_t>(kRoutines));
  for (std::size_t k = 0; k < ended.size(); ++k) {
    const auto [frame, i] = ended[k];
    // A routine must end in the first frame that reaches its wait. Routine 1 waits 37 * 0.0123 =
    // 0.4551 s: frame 27 ends at 0.45 s and frame 28 at 0.4667 s, so it has to be 28.
    EXPECT_GE(frame * kFrame, waits[i] - 1e-4f) << "routine " << i << " ended early";
    EXPECT_LT((frame - 1) * kFrame, waits[i] + 1e-4f) << "routine " << i << " ended late";
    if (k > 0 && ended[k - 1].first == frame) {
      EXPECT_LT(ended[k - 1].second, i) << "frame " << frame;
    }
  }
  EXPECT_EQ(Engine::get().scheduler().pending(), 0u);
}

class SelfStopper : public Behaviour {
 public:
  int after = 0;
  Routine run() {
    co_await nextFrame();
    // The coroutine is still executing when it is stopped, so its state has to outlive this call:
    // the next line runs and after becomes 1. It then suspends at the next co_await and is not
    // resumed.
    object().setActive(false);  // stops this very routine while it runs
    ++after;
    co_await nextFrame();
    ++after;
  }
};

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnObjectEndsCleanly) {
  auto& s = SceneObject::create("s").add<SelfStopper>();
  s.startRoutine(s.run());
  for (int i = 0; i < 5; ++i) Engine::get().frame(1.0f / 60);
  EXPECT_EQ(s.after, 1);
  EXPECT_EQ(Engine::get().scheduler().pending(), 0u);
}

}  // namespace
