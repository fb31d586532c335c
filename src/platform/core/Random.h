#pragma once
#include <cstdint>

namespace platform {

// Seedable uniform random integers; one generator for the whole run so a
// seeded headless run repeats exactly.
class Random {
 public:
  static void seed(std::uint32_t value);
  // A uniform integer in [min, maxExclusive); min when the range is empty.
  static int range(int min, int maxExclusive);
  // A uniform float in [min, max].
  static float range(float min, float max);

  // Where the generator stands: its seed and the draws made since, enough to
  // put it back there (a replay starts its level where the recording did).
  struct Position {
    std::uint32_t seed = 0;
    std::uint64_t draws = 0;
  };
  static Position position();
  static void restore(Position position);
};

}  // namespace platform
