/*
 * Builds the overlay of a replay in the active scene and checks its texts and its leave button.
 * Key presses change the ReplayControls, and an engine frame then lets the overlay turn that state
 * into text, so a check needs the press first and the frame after it. The engine and the input are
 * global, and both tests reset them at the start and at the end.
 */
#include "platform/app/ReplayOverlay.h"

#include <gtest/gtest.h>

#include <string>

#include "ReplayPresses.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/InputTape.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

TEST(ReplayOverlay, MarksTheReplayAndTellsTheSpeedTheCameraAndTheKeys) {
  Engine::reset();
  Input::reset();
  ReplayControls controls;
  ReplayOverlay& overlay = ReplayOverlay::build(Engine::get().activeScene(), controls, nullptr);
  EXPECT_EQ(overlay.mark->text, "REPLAY");
  EXPECT_EQ(overlay.keys->text, "Space pause   1 2 4 speed   Esc leave\nC camera: driver's camera");
  struct Step {
    const char* key;
    const char* mark;
    const char* camera;
  };
  // The steps build on each other: speed 4 lasts through the camera change, a pause replaces the
  // speed in the mark, and 1 both resumes and drops the speed sign.
  for (const Step& s : {Step{"4", "REPLAY \u00d74", "driver's camera"}, Step{"C", "REPLAY \u00d74", "trackside"},
                        Step{"Space", "REPLAY  PAUSED", "trackside"}, Step{"C", "REPLAY  PAUSED", "orbit"},
                        Step{"1", "REPLAY", "orbit"}}) {
    tap(controls, s.key);
    Engine::get().frame(1.0f / 60.0f);
    EXPECT_EQ(overlay.mark->text, s.mark) << s.key;
    EXPECT_NE(overlay.keys->text.find(std::string("C camera: ") + s.camera), std::string::npos) << s.key;
  }
  Input::setButton("y", true);  // a gamepad in hand: its buttons are told
  controls.read();
  Engine::get().frame(1.0f / 60.0f);
  // The press did two things: the hints changed to gamepad names, and the view went on from orbit
  // to the driver's camera.
  EXPECT_EQ(overlay.keys->text, "Start pause   LB RB speed   B leave\nY camera: driver's camera");
  Engine::reset();
  Input::reset();
}

// Its BACK is the watcher's: heard while the replay's tape plays, never recorded.
TEST(ReplayOverlay, BackLeavesTheReplay) {
  Engine::reset();
  Input::reset();
  Input::setWindowSize({1280.0f, 720.0f});
  Engine::get().service<Canvas>();
  ReplayControls controls;
  int left = 0;
  ReplayOverlay& overlay = ReplayOverlay::build(Engine::get().activeScene(), controls, [&left] { ++left; });
  ASSERT_EQ(overlay.object().name(), ReplayOverlay::kName);
  SceneObject* backObject = overlay.object().child("LeaveReplayBtn");
  ASSERT_NE(backObject, nullptr);
  Button* back = backObject->get<Button>();
  ASSERT_NE(back, nullptr);
  // Kept out of the tape, so a press by the watcher still works while recorded input is being
  // played.
  EXPECT_FALSE(back->taped);
  InputTape tape;
  // Four steps are enough to have a playback running during the press; the tape holds no button
  // events of its own.
  tape.frameSteps.assign(4, 1.0f / 60.0f);
  InputTape::startPlayback(tape);
  back->press();
  back->release(true);
  EXPECT_EQ(left, 1);
  // Playback is global as well and has to end before the next test.
  InputTape::stop();
  Engine::reset();
  Input::reset();
}

}  // namespace
