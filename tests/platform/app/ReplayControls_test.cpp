/*
 * Feeds single key and gamepad presses to ReplayControls and checks the speed, the view and the
 * wish to leave that come out. The helpers tap and press do one whole press each: down, read, end
 * of frame, then up, so the next call counts as new. Input is static state, so each test resets it
 * before making its controls.
 */
#include "platform/app/ReplayControls.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "ReplayPresses.h"
#include "platform/core/Input.h"

using namespace platform;

namespace {

TEST(ReplayControls, SpacePausesAndDigitsChooseTheSpeed) {
  Input::reset();
  ReplayControls controls;
  EXPECT_EQ(controls.framesPerShow(), 1);
  tap(controls, "Space");
  // Zero frames for each picture shown is how a pause is expressed; a second press returns to 1.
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

TEST(ReplayControls, CKeyAndPadButtonsCycleTheWatchingCamera) {
  Input::reset();
  ReplayControls controls;
  using View = ReplayControls::View;
  EXPECT_EQ(controls.view(), View::Game);
  tap(controls, "C");
  EXPECT_EQ(controls.view(), View::Trackside);
  press(controls, "y");
  EXPECT_EQ(controls.view(), View::Orbit);
  press(controls, "back");
  EXPECT_EQ(controls.view(), View::Game) << "round again";
  EXPECT_EQ(controls.framesPerShow(), 1) << "the camera leaves the speed alone";
}

TEST(ReplayControls, APadPausesStepsTheSpeedAndLeaves) {
  Input::reset();
  ReplayControls controls;
  press(controls, "start");
  EXPECT_EQ(controls.framesPerShow(), 0);
  // Resumes first, so the steps below begin at speed 1.
  press(controls, "start");
  // The shoulders step through 1, 2 and 4 and stop at the ends: the third press stays at 4 and the
  // last one at 1. The first entry names std::pair, which gives the other entries their type.
  for (const auto& [button, speed] : {std::pair{"rightshoulder", 2},
                                      {"rightshoulder", 4},
                                      {"rightshoulder", 4},
                                      {"leftshoulder", 2},
                                      {"leftshoulder", 1},
                                      {"leftshoulder", 1}}) {
    press(controls, button);
    EXPECT_EQ(controls.framesPerShow(), speed) << button;
  }
  EXPECT_FALSE(controls.leaving());
  press(controls, "b");
  EXPECT_TRUE(controls.leaving());
}

}  // namespace
