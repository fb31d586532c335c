#include "platform/app/ReplayControls.h"

#include <string>

#include "platform/core/Input.h"

namespace platform {

void ReplayControls::read() {
  if (!on_) return;
  leaving_ = leaving_ || Input::keyPressed(Key::Escape) || Input::buttonPressed(Input::nameOf(GamepadButton::B));
  if (Input::keyPressed(Key::Space)) paused_ = !paused_;
  for (int speed : {1, 2, 4}) {
    if (Input::keyPressed(std::to_string(speed))) {
      speed_ = speed;
      paused_ = false;
    }
  }
}

}  // namespace platform
