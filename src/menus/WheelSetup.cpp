/*
 * Works out a wheel mapping by comparing live axis readings with a snapshot taken at rest. start
 * takes the snapshot and clears the axes; each update then settles at most one step, and the third
 * one stops the run. Until start is called, and again after Done, update does nothing.
 */
#include "menus/WheelSetup.h"

#include <fmt/format.h>

#include <cmath>

using WheelAxis = platform::PlayerOptions::WheelAxis;

void WheelSetup::start(const std::vector<float>& rest, const platform::PlayerOptions::WheelMapping& from) {
  rest_ = rest;
  mapping_ = from;
  // -1 matches no index, so axes from an earlier mapping can be picked again.
  for (WheelAxis* a : {&mapping_.steer, &mapping_.throttle, &mapping_.brake}) a->axis = -1;
  step_ = Step::SteerLeft;
  running_ = true;
}

void WheelSetup::update(const std::vector<float>& axes) {
  if (!running_) return;
  int moved = -1;
  // Starting at the threshold makes one comparison do two jobs: ignore small drift and keep the
  // largest movement.
  float furthest = kMoved;
  for (std::size_t i = 0; i < axes.size() && i < rest_.size(); ++i) {
    const int index = static_cast<int>(i);
    // A wheel or pedal still held from an earlier step can't answer this one. The brake needs no
    // test, being the last axis taken.
    if (index == mapping_.steer.axis || index == mapping_.throttle.axis) continue;
    if (std::abs(axes[i] - rest_[i]) > furthest) {
      furthest = std::abs(axes[i] - rest_[i]);
      moved = index;
    }
  }
  if (moved < 0) return;
  const bool rose = axes[static_cast<std::size_t>(moved)] > rest_[static_cast<std::size_t>(moved)];
  switch (step_) {
    case Step::SteerLeft:
      // Left reads as -1 once set up.
      mapping_.steer.axis = moved;
      mapping_.steer.invert = rose;
      step_ = Step::Throttle;
      break;
    case Step::Throttle:
    case Step::Brake: {
      // A pressed pedal reads as +1 once set up.
      WheelAxis& pedal = step_ == Step::Throttle ? mapping_.throttle : mapping_.brake;
      pedal.axis = moved;
      // A pedal resting at 1 that falls to -1 when pressed gives rose false, so it is inverted.
      pedal.invert = !rose;
      step_ = step_ == Step::Throttle ? Step::Brake : Step::Done;
      running_ = step_ != Step::Done;
      break;
    }
    case Step::Done: break;
  }
}

std::string WheelSetup::prompt() const {
  switch (step_) {
    case Step::SteerLeft: return "Turn the wheel fully left and hold it there";
    case Step::Throttle: return "Now let it go and press the throttle pedal fully";
    case Step::Brake: return "Now let it go and press the brake pedal fully";
    case Step::Done: break;
  }
  return fmt::format("Wheel set up: steering axis {}, throttle axis {}, brake axis {}", mapping_.steer.axis + 1,
                     mapping_.throttle.axis + 1, mapping_.brake.axis + 1);
}
