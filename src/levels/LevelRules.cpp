#include "levels/LevelRules.h"

#include <algorithm>
#include <cmath>

bool LevelRules::planFor(int mode, std::size_t bays, Plan* plan) {
  const Plan found = mode == 1 ? Plan::OffRoad : isSingleStop(bays) ? Plan::SingleStop : Plan::TwoStop;
  // A city count other than 2 became TwoStop above, so 4 bays fail here and *plan stays untouched.
  if (bays != bayCount(found)) return false;
  *plan = found;
  return true;
}

std::size_t LevelRules::pickupBay(Plan plan, std::size_t passenger) {
  return plan == Plan::TwoStop && passenger >= 2 ? 1 : 0;
}

std::size_t LevelRules::bayCount(Plan plan) {
  switch (plan) {
    case Plan::OffRoad: return 1;
    case Plan::SingleStop: return 2;
    case Plan::TwoStop: return 3;
  }
  return 1;
}

float LevelRules::clockAllowance(int level) {
  if (level < 0 || level > kLastLevel) return 0.0f;
  const auto i = static_cast<std::size_t>(level);
  return clockSeconds({kClockMinutes[i], kClockSeconds[i]});
}

float LevelRules::clockSeconds(ClockReading reading) {
  return reading.secs - 1.0f + kClockMinute * static_cast<float>(reading.mins);
}

LevelRules::ClockReading LevelRules::clockReading(float gameSeconds) {
  // The seconds of a minute run from 59 down to just above 1.
  const int mins = std::max(0, static_cast<int>(std::floor(gameSeconds / kClockMinute)));
  return {mins, gameSeconds - kClockMinute * static_cast<float>(mins) + 1.0f};
}
