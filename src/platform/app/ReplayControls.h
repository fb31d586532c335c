#pragma once

namespace platform {

// What the watcher of a replay in a window may do: pause (Space), watch at
// ×1, ×2 or ×4 (keys 1, 2, 4) — more recorded frames a shown frame, the
// game's own time scale untouched — and leave (Esc, or B on a pad). Off, it always runs
// one frame a frame and never leaves.
class ReplayControls {
 public:
  explicit ReplayControls(bool on) : on_(on) {}
  // Reads this frame's keys.
  void read();
  // Recorded frames to run before the next picture; 0 while paused.
  int framesPerShow() const { return paused_ ? 0 : speed_; }
  bool leaving() const { return leaving_; }

 private:
  bool on_;
  bool paused_ = false;
  int speed_ = 1;
  bool leaving_ = false;
};

}  // namespace platform
