/*
 * Works out on each update which lamps should be on, from the night setting and the vehicle
 * controller, and hands each result to light().
 */
#include "art/BusLamps.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/RenderSettings.h"
#include "platform/vehicle/VehicleController.h"

namespace {
// A null lamp is skipped, and setActive is called only when the state really changes.
void light(platform::SceneObject* lamp, bool on) {
  if (lamp && lamp->activeSelf() != on) lamp->setActive(on);
}
}  // namespace

void BusLamps::update() {
  using Indicator = platform::VehicleController::Indicator;
  const auto* vehicle = object().get<platform::VehicleController>();
  light(headLights, platform::RenderSettings::night());
  // A missing or disabled controller counts as no brake, no reverse and no indicator.
  const bool live = vehicle && vehicle->isActiveAndEnabled();
  light(brakeLights, live && vehicle->brakePedal() > 0.05f);
  light(reverseLights, live && vehicle->gear() < 0);
  const Indicator state = live ? vehicle->indicator() : Indicator::Off;
  // Real time: a paused game's indicators go on blinking.
  const bool phase = std::fmod(platform::Time::unscaledTime(), kBlinkPeriod) < kBlinkPeriod * 0.5;
  // Both sides share one phase, so with All they blink together.
  light(leftIndicator, phase && (state == Indicator::Left || state == Indicator::All));
  light(rightIndicator, phase && (state == Indicator::Right || state == Indicator::All));
}
