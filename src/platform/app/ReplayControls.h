#pragma once

namespace platform {

// What the watcher of a replay may do: pause (Space, gamepad Start), watch
// at ×1, ×2 or ×4 (keys 1, 2, 4; the shoulders step it) — more recorded
// frames a shown frame, the game's own time scale untouched — cycle the
// watching camera (C, gamepad Y or View) and leave (Esc, gamepad B). None of
// it feeds the game: the replay gives its inputs.
class ReplayControls {
 public:
  // The watching cameras, in the order C cycles them.
  enum class View { Game, Trackside, Orbit };
  static constexpr int kViews = 3;
  static const char* viewName(View view);  // as the overlay shows it

  // Reads this frame's keys.
  void read();
  // Recorded frames to run before the next picture; 0 while paused.
  int framesPerShow() const { return paused_ ? 0 : speed_; }
  bool paused() const { return paused_; }
  int speed() const { return speed_; }
  View view() const { return view_; }
  bool leaving() const { return leaving_; }

 private:
  bool paused_ = false;
  int speed_ = 1;
  View view_ = View::Game;
  bool leaving_ = false;
};

}  // namespace platform
