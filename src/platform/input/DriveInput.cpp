/*
 * Merges the driver's input sources into one reading. untaped() lets scripted input replace
 * everything; otherwise it adds up keys or latched pedals, gamepad, wheel and on-screen controls,
 * then clamps the sums. current() passes that result through the replay tape.
 */
#include "platform/input/DriveInput.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/InputTape.h"
#include "platform/input/DeadZone.h"
#include "platform/input/DriveControl.h"
#include "platform/input/PedalLatch.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/WheelInput.h"
#include "platform/prefs/InputBindings.h"
#include "platform/prefs/PlayerOptions.h"

namespace platform {
DriveInput DriveInput::untaped() {
  if (auto scripted = ScriptedInput::drive()) return *scripted;
  DriveInput d;
  if (PlayerOptions::get()->pedalMode == PlayerOptions::PedalMode::Toggle) {
    // The app starts the latch with the frame loop.
    if (const PedalLatch* latch = Engine::get().findService<PedalLatch>()) {
      if (latch->throttle()) d.throttle += 1.0f;
      if (latch->brake()) d.brake += 1.0f;
    }
  } else {
    if (InputBindings::held("throttle")) d.throttle += 1.0f;
    if (InputBindings::held("brake")) d.brake += 1.0f;
  }
  // Both steering keys held together cancel out to 0.
  if (InputBindings::held("steer-right")) d.steer += 1.0f;
  if (InputBindings::held("steer-left")) d.steer -= 1.0f;
  d.handbrake = InputBindings::held("handbrake");

  d.steer += applyDeadZone(Input::axis(GamepadAxis::LeftX));
  // A negative trigger reading counts as 0, so it can't take away from a held key.
  d.throttle += std::max(Input::axis(GamepadAxis::TriggerRight), 0.0f);
  d.brake += std::max(Input::axis(GamepadAxis::TriggerLeft), 0.0f);

  const WheelInput::Reading wheel = WheelInput::read();
  d.steer += wheel.steer;
  d.throttle += wheel.throttle;
  d.brake += wheel.brake;

  DriveControl::addAll(d);
  // Clamped only after every source has added its share: a held key and a half-pulled trigger give
  // 1.5, cut to 1, while steer-left with the stick at 0.4 gives -0.6.
  d.throttle = std::clamp(d.throttle, 0.0f, 1.0f);
  d.steer = std::clamp(d.steer, -1.0f, 1.0f);
  d.brake = std::clamp(d.brake, 0.0f, 1.0f);
  return d;
}

// Through the replay tape, which keeps or gives back each read.
DriveInput DriveInput::current() {
  const DriveInput d = untaped();
  const InputTape::Drive kept = InputTape::drive({d.throttle, d.steer, d.brake, d.handbrake});
  return {kept.throttle, kept.steer, kept.brake, kept.handbrake};
}

}  // namespace platform
