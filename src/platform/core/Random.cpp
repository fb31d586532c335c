#include "platform/core/Random.h"

#include <random>

namespace platform {
namespace {
std::mt19937& generator() {
  static std::mt19937 engine(20261222u);
  return engine;
}
}  // namespace

void Random::seed(std::uint32_t value) { generator().seed(value); }

int Random::range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Own mapping rather than std::uniform_int_distribution, whose output is
  // not fixed by the standard: the same seed must give the same game anywhere.
  const std::uint64_t span = static_cast<std::uint64_t>(maxExclusive) - min;
  const std::uint64_t draw = (static_cast<std::uint64_t>(generator()()) * span) >> 32;
  return min + static_cast<int>(draw);
}

float Random::range(float min, float max) {
  const double unit = generator()() / 4294967295.0;
  return static_cast<float>(min + (max - min) * unit);
}

}  // namespace platform
