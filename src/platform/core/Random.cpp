#include "platform/core/Random.h"

#include <random>

namespace platform {
namespace {
constexpr std::uint32_t kFirstSeed = 20261222u;

Random::Position& at() {
  static Random::Position position{kFirstSeed, 0};
  return position;
}

std::uint32_t nextDraw() {
  static std::mt19937 engine(kFirstSeed);
  static std::uint32_t seededWith = kFirstSeed;
  static std::uint64_t drawn = 0;
  // Reseeding only through at(): the engine catches up here.
  if (seededWith != at().seed || drawn != at().draws) {
    engine.seed(at().seed);
    engine.discard(at().draws);
    seededWith = at().seed;
  }
  drawn = ++at().draws;
  return engine();
}
}  // namespace

void Random::seed(std::uint32_t value) { at() = {value, 0}; }

Random::Position Random::position() { return at(); }

void Random::restore(Position position) { at() = position; }

int Random::range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Own mapping rather than std::uniform_int_distribution, whose output is
  // not fixed by the standard: the same seed must give the same game anywhere.
  const std::uint64_t span = static_cast<std::uint64_t>(maxExclusive) - min;
  const std::uint64_t draw = (static_cast<std::uint64_t>(nextDraw()) * span) >> 32;
  return min + static_cast<int>(draw);
}

float Random::range(float min, float max) {
  const double unit = nextDraw() / 4294967295.0;
  return static_cast<float>(min + (max - min) * unit);
}

}  // namespace platform
