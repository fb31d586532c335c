/*
 * Latches the presses of a replay's watcher into pause, speed, view and leave state, which the
 * camera and the overlay then poll.
 */
#include "platform/app/ReplayControls.h"
#include "platform/ui/Catalogue.h"

#include <string>

#include "platform/core/Input.h"

namespace platform {

const char* ReplayControls::viewName(View view) {
  switch (view) {
    case View::Trackside: return trMark("trackside");
    case View::Orbit: return trMark("orbit");
    case View::Game: break;
  }
  return trMark("driver's camera");
}

void ReplayControls::read() {
  // Nothing here clears leaving_, so one press is enough however late it is looked at.
  leaving_ = leaving_ || Input::keyPressed(Key::Escape) || Input::buttonPressed("b");
  if (Input::keyPressed(Key::Space) || Input::buttonPressed("start")) paused_ = !paused_;
  for (int speed : {1, 2, 4}) {
    if (Input::keyPressed(std::to_string(speed))) {
      speed_ = speed;
      paused_ = false;
    }
  }
  // The shoulders step the speed down and up.
  if (Input::buttonPressed("rightshoulder") && speed_ < 4) speed_ *= 2;
  // Halving goes 4, 2, 1; the guard keeps it from 0, which framesPerShow would give as a pause.
  if (Input::buttonPressed("leftshoulder") && speed_ > 1) speed_ /= 2;
  if (Input::keyPressed(Key::C) || Input::buttonPressed("y") || Input::buttonPressed("back")) {
    // Orbit is 2, so (2 + 1) % 3 wraps round to Game.
    view_ = static_cast<View>((static_cast<int>(view_) + 1) % kViews);
  }
}

}  // namespace platform
