#pragma once
#include <string>
#include <vector>

#include "platform/prefs/PlayerOptions.h"

// The guided set-up of a wheel and pedals: the player turns the wheel fully
// left, then presses the throttle and the brake pedal in turn; each step
// takes the axis that moved furthest from where it rested (and was not
// taken yet) and learns from the way it moved whether to turn it round.
// The clutch, left alone, is never asked for.
class WheelSetup {
 public:
  enum class Step { SteerLeft, Throttle, Brake, Done };

  // Starts again from the axes at rest; dead zones and ranges are kept from `from`.
  void start(const std::vector<float>& rest, const platform::PlayerOptions::WheelMapping& from = {});
  // The axes now; moves on when the step's movement is seen.
  void update(const std::vector<float>& axes);

  Step step() const { return step_; }
  bool running() const { return running_; }
  const platform::PlayerOptions::WheelMapping& mapping() const { return mapping_; }
  // What to tell the player now.
  std::string prompt() const;

  static constexpr float kMoved = 0.5f;  // of an axis's -1..1 travel

 private:
  std::vector<float> rest_;
  platform::PlayerOptions::WheelMapping mapping_;
  Step step_ = Step::Done;
  bool running_ = false;
};
