/*
 * Turns pedal presses into latched states once a frame; when both are pressed together, the brake,
 * handled last, ends on and the throttle off.
 */
#include "platform/input/PedalLatch.h"

#include "platform/prefs/InputBindings.h"
#include "platform/prefs/PlayerOptions.h"

namespace platform {

void PedalLatch::beginFrame() {
  if (PlayerOptions::get()->pedalMode != PlayerOptions::PedalMode::Toggle) {
    throttle_ = brake_ = false;
    return;
  }
  if (InputBindings::pressed("throttle")) {
    throttle_ = !throttle_;
    brake_ = false;
  }
  if (InputBindings::pressed("brake")) {
    brake_ = !brake_;
    throttle_ = false;
  }
}

}  // namespace platform
