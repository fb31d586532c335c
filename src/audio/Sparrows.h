#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"

namespace platform {
class AudioClip;
class AudioSource;
}  // namespace platform

// Sparrows over the city: now and then one of their phrases, after a gap
// of its own and a little higher or lower each time, so the street never
// sounds like a loop. The draws are its own, seeded from the run's seed,
// so a seeded run hears the same birds and the game's draws are untouched.
class Sparrows : public platform::Behaviour {
 public:
  platform::AudioSource* voice = nullptr;
  std::vector<std::shared_ptr<const platform::AudioClip>> phrases;
  float volume = 0.1f;       // of the loudest phrase
  float shortestGap = 1.5f;  // s between the starts of two phrases
  float longestGap = 7.0f;

  void onFirstFrame() override;
  void update() override;

 private:
  float draw();  // 0..1
  void sing();

  std::uint32_t state_ = 1;
  float untilNext_ = 0.0f;
};
