/*
 * Records or replays what the game reads, through one shared State that holds the mode, the tape
 * and a read position for each stream. Each tap passes live input through, stores it, or answers
 * from the tape, depending on the mode. Drives and sticks are matched by order alone, so a
 * replayed run must read them in the same sequence as the recorded one. frameStep opens a frame,
 * because button events are stamped with the index of the last step given.
 */
#include "platform/core/InputTape.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {
namespace {
struct State {
  InputTape::Mode mode = InputTape::Mode::Off;
  InputTape tape;
  std::size_t frames = 0;  // frame steps given so far
  // The positions in drives, sticks and buttons move only in playback; recording simply appends to
  // the tape.
  std::size_t drives = 0;
  std::size_t sticks = 0;
  std::size_t buttons = 0;
  bool applying = false;
};
State& state() {
  static State s;
  return s;
}

// The frame under way: the last step given.
std::uint32_t currentFrame() {
  // After three steps the frame under way is 2. Before the first step it is 0 as well, so early
  // button events fall to frame 0.
  const std::size_t given = state().frames;
  return static_cast<std::uint32_t>(given > 0 ? given - 1 : 0);
}
}  // namespace

InputTape::Mode InputTape::mode() { return state().mode; }

void InputTape::startRecording() {
  state() = State{};
  state().mode = Mode::Recording;
}

InputTape InputTape::stop() {
  // The tape has to be moved out before the state is replaced, or it would be lost with it.
  InputTape out = std::move(state().tape);
  state() = State{};
  return out;
}

void InputTape::startPlayback(InputTape tape) {
  state() = State{};
  state().mode = Mode::Playing;
  state().tape = std::move(tape);
}

bool InputTape::playbackFinished() {
  const State& s = state();
  // Turns true as the last step is handed out, while that frame has still to run. An empty tape is
  // finished at once.
  return s.mode == Mode::Playing && s.frames >= s.tape.frameSteps.size();
}

void InputTape::resumeRecording() {
  State& s = state();
  if (s.mode != Mode::Playing) return;
  // Cuts the part not yet played: with 100 of 300 steps given, 100 remain and the next recorded
  // step lands at index 100, in line with s.frames.
  s.tape.frameSteps.resize(std::min(s.frames, s.tape.frameSteps.size()));
  s.tape.drives.resize(std::min(s.drives, s.tape.drives.size()));
  s.tape.sticks.resize(std::min(s.sticks, s.tape.sticks.size()));
  s.tape.buttons.resize(std::min(s.buttons, s.tape.buttons.size()));
  s.mode = Mode::Recording;
}

float InputTape::quantized(float value) {
  // Infinities and NaN become 0 rather than an end of the range, since lround has no defined
  // result for them. For example 0.5 scales to 16383.5, rounds to 16384 and comes back as about
  // 0.500015.
  const float clamped = std::isfinite(value) ? std::fmax(-1.0f, std::fmin(1.0f, value)) : 0.0f;
  return static_cast<float>(std::lround(clamped * 32767.0f)) / 32767.0f;
}

float InputTape::quantizedStep(float seconds) {
  // A step of 0.016667 s scales to 166.67, rounds to 167 and gives 0.0167. Longer steps are cut to
  // 10 s.
  const float clamped = std::isfinite(seconds) ? std::fmax(0.0f, std::fmin(10.0f, seconds)) : 0.0f;
  return static_cast<float>(std::lround(clamped * 1e4f)) / 1e4f;
}

float InputTape::frameStep(float live) {
  State& s = state();
  if (s.mode == Mode::Playing) {
    // Past the end of the tape the step is 0, so no time passes.
    return s.frames < s.tape.frameSteps.size() ? s.tape.frameSteps[s.frames++] : 0.0f;
  }
  if (s.mode == Mode::Recording) {
    // The step is stored as given, without rounding, unlike drives and sticks.
    s.tape.frameSteps.push_back(live);
    ++s.frames;
  }
  return live;
}

InputTape::Drive InputTape::drive(const Drive& live) {
  State& s = state();
  if (s.mode == Mode::Playing) return s.drives < s.tape.drives.size() ? s.tape.drives[s.drives++] : Drive{};
  if (s.mode == Mode::Off) return live;
  const Drive kept{quantized(live.throttle), quantized(live.steer), quantized(live.brake), live.handbrake};
  s.tape.drives.push_back(kept);
  return kept;
}

glm::vec2 InputTape::stick(glm::vec2 live) {
  State& s = state();
  if (s.mode == Mode::Playing) return s.sticks < s.tape.sticks.size() ? s.tape.sticks[s.sticks++] : glm::vec2(0.0f);
  if (s.mode == Mode::Off) return live;
  const glm::vec2 kept(quantized(live.x), quantized(live.y));
  s.tape.sticks.push_back(kept);
  return kept;
}

bool InputTape::letButton(const std::string& path, bool press, bool over) {
  State& s = state();
  if (s.mode == Mode::Playing) return s.applying;
  if (s.mode == Mode::Recording) s.tape.buttons.push_back({currentFrame(), press, over, path});
  return true;
}

std::vector<InputTape::ButtonEvent> InputTape::dueButtons() {
  State& s = state();
  std::vector<ButtonEvent> due;
  if (s.mode != Mode::Playing) return due;
  // Events lie in frame order, so the first later one ends the search. Comparing with <= also
  // picks up events from frames in which nobody asked.
  while (s.buttons < s.tape.buttons.size() && s.tape.buttons[s.buttons].frame <= currentFrame()) {
    due.push_back(s.tape.buttons[s.buttons++]);
  }
  return due;
}

// A plain flag, not a count: Applying objects must not be nested, as the inner one's end would
// clear it for the outer.
InputTape::Applying::Applying() { state().applying = true; }
InputTape::Applying::~Applying() { state().applying = false; }

}  // namespace platform
