/*
 * Sends force feedback to at most one device, held in a static slot that attach() fills and
 * detach() empties. The public calls scale a 0..1 share by the player's strength and pass it on,
 * or do nothing while the slot is empty. The SDL device creates its effects once on opening, then
 * rewrites and restarts them by id.
 */
#include "platform/input/WheelForce.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/prefs/PlayerOptions.h"

namespace platform {
namespace {
std::unique_ptr<WheelForce::Device>& attached() {
  static std::unique_ptr<WheelForce::Device> device;
  return device;
}

float strength() { return std::clamp(PlayerOptions::get()->forceFeedback, 0.0f, 1.0f); }

// SDL's signed levels end at 32767 and its unsigned saturations at 65535; 0.5 gives 16383 here and
// 32767 in ulevel().
Sint16 level(float share) { return static_cast<Sint16>(std::clamp(share, 0.0f, 1.0f) * 32767.0f); }
Uint16 ulevel(float share) { return static_cast<Uint16>(std::clamp(share, 0.0f, 1.0f) * 65535.0f); }

// The three effects made once on the device, then updated and run.
class SdlHaptic : public WheelForce::Device {
 public:
  explicit SdlHaptic(SDL_Haptic* haptic) : haptic_(haptic) {
    // Only effects the device reports are made. An id of -1, which SDL also returns when making
    // one fails, turns the matching call into a no-op.
    const unsigned int can = SDL_HapticQuery(haptic_);
    if (can & SDL_HAPTIC_SPRING) spring_ = make(springEffect(0.0f));
    if (can & SDL_HAPTIC_SINE) rumble_ = make(sineEffect(0.0f, 0));
    if (can & SDL_HAPTIC_CONSTANT) jolt_ = make(constantEffect(0.0f));
  }
  ~SdlHaptic() override { SDL_HapticClose(haptic_); }
  // A copy would close the same haptic handle a second time.
  SdlHaptic(const SdlHaptic&) = delete;
  SdlHaptic& operator=(const SdlHaptic&) = delete;

  void spring(float stiffness) override {
    if (spring_ < 0) return;
    SDL_HapticEffect e = springEffect(stiffness);
    SDL_HapticUpdateEffect(haptic_, spring_, &e);
    SDL_HapticRunEffect(haptic_, spring_, SDL_HAPTIC_INFINITY);
  }
  void rumble(float strength, std::uint32_t milliseconds) override {
    if (rumble_ < 0) return;
    SDL_HapticEffect e = sineEffect(strength, milliseconds);
    SDL_HapticUpdateEffect(haptic_, rumble_, &e);
    SDL_HapticRunEffect(haptic_, rumble_, 1);
  }
  void jolt(float strength) override {
    if (jolt_ < 0) return;
    SDL_HapticEffect e = constantEffect(strength);
    SDL_HapticUpdateEffect(haptic_, jolt_, &e);
    SDL_HapticRunEffect(haptic_, jolt_, 1);
  }

 private:
  int make(SDL_HapticEffect e) { return SDL_HapticNewEffect(haptic_, &e); }
  static SDL_HapticEffect springEffect(float stiffness) {
    SDL_HapticEffect e;
    SDL_zero(e);
    e.type = SDL_HAPTIC_SPRING;
    e.condition.length = SDL_HAPTIC_INFINITY;
    // Left and right get equal values, so the wheel is pulled back alike from either side.
    e.condition.right_sat[0] = e.condition.left_sat[0] = ulevel(stiffness);
    e.condition.right_coeff[0] = e.condition.left_coeff[0] = level(stiffness);
    return e;
  }
  static SDL_HapticEffect sineEffect(float strength, std::uint32_t ms) {
    SDL_HapticEffect e;
    SDL_zero(e);
    e.type = SDL_HAPTIC_SINE;
    e.periodic.period = 40;  // ms: a road's buzz
    e.periodic.magnitude = level(strength);
    e.periodic.length = ms;
    return e;
  }
  static SDL_HapticEffect constantEffect(float strength) {
    SDL_HapticEffect e;
    SDL_zero(e);
    e.type = SDL_HAPTIC_CONSTANT;
    e.constant.level = level(strength);
    // In milliseconds: the fade takes the last 80 of the 120, leaving 40 at full force.
    e.constant.length = 120;
    e.constant.fade_length = 80;
    return e;
  }
  SDL_Haptic* haptic_;
  int spring_ = -1, rumble_ = -1, jolt_ = -1;
};
}  // namespace

std::unique_ptr<WheelForce::Device> WheelForce::open(SDL_Joystick* wheel) {
  // SDL answers -1 on an error, so only an exact 1 counts as haptic.
  if (!wheel || SDL_JoystickIsHaptic(wheel) != 1) return nullptr;
  SDL_Haptic* haptic = SDL_HapticOpenFromJoystick(wheel);
  return haptic ? std::make_unique<SdlHaptic>(haptic) : nullptr;
}

void WheelForce::attach(std::unique_ptr<Device> device) { attached() = std::move(device); }
void WheelForce::detach() { attached().reset(); }
WheelForce::Device* WheelForce::device() { return attached().get(); }

// Unlike rumble() and jolt(), this still calls the device at strength 0: the spring holds until
// changed, so a zero has to be sent to let it go. At strength 0.5 and speed share 0.5 the
// stiffness is 0.5 * (0.2 + 0.4) = 0.3.
void WheelForce::centring(float speedShare) {
  // Some pull even at a standstill, as a real column has.
  if (attached()) attached()->spring(strength() * (0.2f + 0.8f * std::clamp(speedShare, 0.0f, 1.0f)));
}

void WheelForce::rumble(float share, std::uint32_t milliseconds) {
  if (attached() && strength() > 0.0f) attached()->rumble(share * strength(), milliseconds);
}

void WheelForce::jolt(float share) {
  if (attached() && strength() > 0.0f) attached()->jolt(share * strength());
}

}  // namespace platform
