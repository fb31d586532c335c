#include "platform/app/ReplayControls.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Input.h"

using namespace platform;

namespace {

// One frame with `key` going down.
void tap(ReplayControls& controls, const std::string& key) {
  Input::setKey(key, true);
  controls.read();
  Input::endFrame();
  Input::setKey(key, false);
  Input::endFrame();
}

TEST(ReplayControls, SpacePausesAndDigitsChooseTheSpeed) {
  Input::reset();
  ReplayControls controls(true);
  EXPECT_EQ(controls.framesPerShow(), 1);
  tap(controls, "Space");
  EXPECT_EQ(controls.framesPerShow(), 0);
  tap(controls, "Space");
  EXPECT_EQ(controls.framesPerShow(), 1);
  tap(controls, "4");
  EXPECT_EQ(controls.framesPerShow(), 4);
  tap(controls, "Space");
  tap(controls, "2");
  EXPECT_EQ(controls.framesPerShow(), 2) << "a speed also resumes";
  tap(controls, "3");
  EXPECT_EQ(controls.framesPerShow(), 2) << "no such speed";
  tap(controls, "1");
  EXPECT_EQ(controls.framesPerShow(), 1);
  EXPECT_FALSE(controls.leaving());
  tap(controls, "Escape");
  EXPECT_TRUE(controls.leaving());
}

TEST(ReplayControls, BOnAPadLeavesToo) {
  Input::reset();
  ReplayControls controls(true);
  Input::setButton(GamepadButton::A, true);
  controls.read();
  EXPECT_FALSE(controls.leaving());
  Input::endFrame();
  Input::setButton(GamepadButton::B, true);
  controls.read();
  EXPECT_TRUE(controls.leaving());
  Input::reset();
}

TEST(ReplayControls, OffRunsOneFrameAFrame) {
  Input::reset();
  ReplayControls controls(false);
  tap(controls, "Space");
  tap(controls, "4");
  tap(controls, "Escape");
  EXPECT_EQ(controls.framesPerShow(), 1);
  EXPECT_FALSE(controls.leaving());
}

}  // namespace
