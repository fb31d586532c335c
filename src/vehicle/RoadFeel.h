#pragma once
#include <cstdint>

#include "platform/core/Behaviour.h"

namespace platform {
struct Collision;
}

// What the road does to the driver's hands, on the player's bus: each
// physics step it feels for kerb strikes, knocks, rough ground (gravel,
// mud) and gear changes and rumbles the pad by them (PadRumble); a wheel
// with force feedback (WheelForce) gets a centring spring that firms up
// with speed, the road's rumble on kerbs and rough ground, and a jolt on a
// knock. It only reads the bus, so a run plays the same with or without.
class RoadFeel : public platform::Behaviour {
 public:
  // One rumble: both motors, 0..1, for a while.
  struct Rumble {
    float low = 0.0f, high = 0.0f;
    std::uint32_t milliseconds = 0;
  };
  static constexpr Rumble kKerb{0.45f, 0.9f, 140};  // a sharp knock through the wheel
  static constexpr Rumble kGear{0.0f, 0.3f, 70};    // a short tick
  static constexpr float kKnockFrom = 1.5f;         // m/s: a softer touch is not felt
  static constexpr float kRoughEvery = 0.1f;        // s between rough-ground pulses
  static constexpr float kCentringSpeed = 20.0f;    // m/s at which the spring is firmest

  // A knock at `speed` m/s, and the rough ground at `speed` (mud heavier than gravel).
  static Rumble knock(float speed);
  static Rumble rough(bool mud, float speed);

  void onFirstFrame() override;
  void fixedUpdate() override;
  void onCollisionEnter(platform::Collision& collision) override;

 private:
  float offKerbFor_ = 1e9f;  // seconds since a wheel last stood on a kerb stone
  float roughFor_ = 0.0f;    // seconds since the last rough-ground pulse
  int gear_ = 0;
};
