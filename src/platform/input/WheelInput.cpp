/*
 * Reads one joystick as a wheel or pedal set. The first one attached keeps the slot until that
 * same one is detached. read() passes each mapped axis through its inversion, dead zone and range,
 * and gives zeros without a wheel or a mapping.
 */
#include "platform/input/WheelInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {
SDL_Joystick*& attached() {
  static SDL_Joystick* wheel = nullptr;
  return wheel;
}

// Past the dead zone, the share of the rest of the range in use.
float shaped(float travel, const PlayerOptions::WheelAxis& s) {
  if (travel <= s.deadZone) return 0.0f;
  // With dead zone 0.1 and range 0.9, a travel of 0.5 gives 0.4 / 0.8 = 0.5. The floor avoids
  // dividing by zero when the two are equal.
  const float usable = std::max(s.range - s.deadZone, 1e-3f);
  return std::min((travel - s.deadZone) / usable, 1.0f);
}
}  // namespace

void WheelInput::attach(SDL_Joystick* joystick) {
  if (!attached()) attached() = joystick;
}

void WheelInput::detach(SDL_Joystick* joystick) {
  if (attached() == joystick) attached() = nullptr;
}

SDL_Joystick* WheelInput::joystick() { return attached(); }

int WheelInput::axisCount() { return attached() ? std::max(SDL_JoystickNumAxes(attached()), 0) : 0; }

float WheelInput::axis(int index) {
  if (index < 0 || index >= axisCount()) return 0.0f;
  // SDL's lowest value is -32768, which would land just below -1.
  return std::max(SDL_JoystickGetAxis(attached(), index) / 32767.0f, -1.0f);
}

float WheelInput::steerFrom(float raw, const PlayerOptions::WheelAxis& s) {
  const float v = s.invert ? -raw : raw;
  return std::copysign(shaped(std::abs(v), s), v);
}

float WheelInput::pedalFrom(float raw, const PlayerOptions::WheelAxis& s) {
  const float v = s.invert ? -raw : raw;
  return shaped((v + 1.0f) * 0.5f, s);
}

WheelInput::Reading WheelInput::read() {
  const auto options = PlayerOptions::get();
  if (!attached() || !options->wheel) return {};
  const PlayerOptions::WheelMapping& m = *options->wheel;
  const auto from = [](const PlayerOptions::WheelAxis& a, float (*shape)(float, const PlayerOptions::WheelAxis&)) {
    // An unmapped control has to skip the shaping: pedalFrom() would take a reading of 0 as a
    // pedal half pressed.
    return a.axis < 0 ? 0.0f : shape(axis(a.axis), a);
  };
  return {from(m.steer, steerFrom), from(m.throttle, pedalFrom), from(m.brake, pedalFrom)};
}

}  // namespace platform
