#pragma once
#include <memory>

namespace platform {
class AudioClip;
}  // namespace platform

// The world around the bus: ambience beds that loop under everything.
class WorldSounds {
 public:
  using Clip = std::shared_ptr<platform::AudioClip>;
  // Distant traffic's rumble, cars passing a street away, a far horn.
  static Clip cityAmbience(float seconds);
  // Phrase `phrase` (0 .. kSparrowPhrases - 1) of a sparrow's chirping:
  // played now and then over the city, never as a loop.
  static constexpr int kSparrowPhrases = 4;
  static Clip sparrows(int phrase, float seconds);
  // Open country: wind rising and falling in gusts, sand hissing over stones.
  static Clip wind(float seconds);
  static Clip rain(float seconds);
  // Puts the beds and the sparrows' phrases in the SoundBank.
  static void addToBank();
};
