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
};

}  // namespace platform
