/*
 * Checks the three states of InputTape: off, where live input passes through; recording, where
 * input is rounded, stored and handed on; and playback, where the tape replaces the devices. A
 * frame begins with frameStep, and the drives, sticks and buttons that follow belong to that
 * frame. The state is static, so every test ends with stop.
 */
#include "platform/core/InputTape.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace {

class InputTapeTest : public ::testing::Test {
 protected:
  void TearDown() override { InputTape::stop(); }
};

TEST_F(InputTapeTest, OffPassesLiveValuesUntouched) {
  const InputTape::Drive live{0.123456f, -0.5f, 0.0f, true};
  EXPECT_EQ(InputTape::drive(live), live);
  EXPECT_EQ(InputTape::stick({0.1234567f, 0.0f}), glm::vec2(0.1234567f, 0.0f));
  EXPECT_FLOAT_EQ(InputTape::frameStep(0.0123f), 0.0123f);
  EXPECT_TRUE(InputTape::letButton("Canvas/Pause", true, false));
  EXPECT_TRUE(InputTape::stop().drives.empty());
}

TEST_F(InputTapeTest, RecordingGivesTheGameWhatItKeeps) {
  InputTape::startRecording();
  EXPECT_FLOAT_EQ(InputTape::frameStep(1.0f / 60.0f), 1.0f / 60.0f);
  // The game must receive the rounded value that goes on the tape, not the raw one, or a playback
  // would drift away from the recorded run.
  const InputTape::Drive kept = InputTape::drive({0.123456f, -2.0f, 1.0f, false});
  EXPECT_EQ(kept.throttle, InputTape::quantized(0.123456f));
  EXPECT_EQ(kept.steer, -1.0f) << "clamped to its range";
  EXPECT_EQ(kept.brake, 1.0f);
  EXPECT_EQ(InputTape::stick({0.5f, 0.25f}), glm::vec2(InputTape::quantized(0.5f), InputTape::quantized(0.25f)));
  EXPECT_TRUE(InputTape::letButton("Canvas/Pause", true, false));
  // Moves on to the second frame, so the release below is stored with frame 1 while the press
  // before it has frame 0.
  InputTape::frameStep(1.0f / 60.0f);
  EXPECT_TRUE(InputTape::letButton("Canvas/Pause", false, true));
  const InputTape tape = InputTape::stop();
  EXPECT_EQ(tape.frameSteps.size(), 2u);
  ASSERT_EQ(tape.drives.size(), 1u);
  EXPECT_EQ(tape.drives[0], kept);
  ASSERT_EQ(tape.buttons.size(), 2u);
  EXPECT_EQ(tape.buttons[0], (InputTape::ButtonEvent{0, true, false, "Canvas/Pause"}));
  EXPECT_EQ(tape.buttons[1], (InputTape::ButtonEvent{1, false, true, "Canvas/Pause"}));
}

TEST_F(InputTapeTest, PlaybackGivesTheTapeAndRefusesTheDevices) {
  InputTape tape;
  tape.frameSteps = {0.02f, 0.03f};
  tape.drives = {{1.0f, 0.5f, 0.0f, false}};
  tape.sticks = {{0.0f, 1.0f}};
  tape.buttons = {{1, true, false, "Canvas/Horn"}};
  InputTape::startPlayback(tape);
  EXPECT_FALSE(InputTape::playbackFinished());
  EXPECT_FLOAT_EQ(InputTape::frameStep(0.5f), 0.02f) << "the measured step is not heard";
  EXPECT_TRUE(InputTape::dueButtons().empty()) << "the press belongs to the second frame";
  EXPECT_FALSE(InputTape::letButton("Canvas/Horn", true, false)) << "a device press during playback";
  EXPECT_EQ(InputTape::drive({0.0f, 0.0f, 1.0f, true}), tape.drives[0]);
  // The tape holds a single drive and the call above used it up.
  EXPECT_EQ(InputTape::drive({}), InputTape::Drive{}) << "past the tape: nothing pressed";
  EXPECT_EQ(InputTape::stick({1.0f, 0.0f}), glm::vec2(0.0f, 1.0f));
  EXPECT_FLOAT_EQ(InputTape::frameStep(0.5f), 0.03f);
  const auto due = InputTape::dueButtons();
  ASSERT_EQ(due.size(), 1u);
  {
    // While this object lives, button events count as coming from the tape and are let through;
    // the same press was refused above without it. It needs a name, as an unnamed temporary would
    // be gone before the next line.
    const InputTape::Applying fromTape;
    EXPECT_TRUE(InputTape::letButton(due[0].path, true, false));
  }
  EXPECT_TRUE(InputTape::playbackFinished());
}

TEST_F(InputTapeTest, ResumedRecordingKeepsWhatWasGivenAndGoesOn) {
  InputTape tape;
  tape.frameSteps = {0.02f, 0.03f, 0.04f};
  tape.drives = {{1.0f, 0.0f, 0.0f, false}, {0.5f, 0.0f, 0.0f, false}};
  tape.buttons = {{0, true, false, "Canvas/Horn"}, {2, false, true, "Canvas/Horn"}};
  InputTape::startPlayback(tape);
  InputTape::frameStep(0.0f);
  InputTape::dueButtons();
  InputTape::drive({});
  InputTape::frameStep(0.0f);
  // Given so far are the steps 0.02 and 0.03, the first drive and the press of frame 0. The step
  // 0.04, the second drive and the release due in frame 2 are dropped, and new input is appended
  // after the rest.
  InputTape::resumeRecording();  // handed back after two of the three frames
  EXPECT_EQ(InputTape::mode(), InputTape::Mode::Recording);
  EXPECT_FLOAT_EQ(InputTape::frameStep(0.05f), 0.05f) << "the player's own steps from here";
  const InputTape::Drive live{InputTape::quantized(0.25f), 0.0f, 0.0f, true};
  EXPECT_EQ(InputTape::drive(live), live);
  const InputTape kept = InputTape::stop();
  EXPECT_EQ(kept.frameSteps, (std::vector<float>{0.02f, 0.03f, 0.05f}));
  ASSERT_EQ(kept.drives.size(), 2u);
  EXPECT_EQ(kept.drives[0], tape.drives[0]);
  EXPECT_EQ(kept.drives[1], live) << "the drive the tape had not given yet is not kept";
  ASSERT_EQ(kept.buttons.size(), 1u) << "nor the release still due";
  EXPECT_EQ(kept.buttons[0], tape.buttons[0]);
}

TEST_F(InputTapeTest, WindowStepsKeepTenthsOfAMillisecond) {
  // 16.734 ms becomes 16.7 ms. A negative step and a NaN axis both turn into zero, so neither can
  // end up on a tape.
  EXPECT_FLOAT_EQ(InputTape::quantizedStep(0.016734f), 0.0167f);
  EXPECT_EQ(InputTape::quantizedStep(-1.0f), 0.0f);
  EXPECT_EQ(InputTape::quantized(std::nanf("")), 0.0f);
}

}  // namespace
