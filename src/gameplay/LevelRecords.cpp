/*
 * Merges each finished play into the level's stored record. complete() loads what is stored
 * through of(), writes back just the values this play beats and returns the merged result. Time,
 * stars and ride improve separately, so the record can combine results of different plays.
 */
#include "gameplay/LevelRecords.h"

#include <algorithm>

#include "levels/LevelRules.h"
#include "platform/prefs/PreferenceStore.h"

using platform::PreferenceStore;

// key("Stars", true, 1, 4) gives "StarsAssist1_4". The underscore keeps mode 1, level 11 apart
// from mode 11, level 1.
std::string LevelRecords::key(const char* what, bool moreTime, int mode, int level) {
  return std::string(what) + (moreTime ? "Assist" : "") + std::to_string(mode) + "_" + std::to_string(level);
}

int LevelRecords::starsFor(float playSeconds, float allowanceSeconds) {
  // Without an allowance there is nothing to divide by, so the play earns the minimum.
  if (allowanceSeconds <= 0.0f) return 1;
  const float left = (allowanceSeconds - playSeconds) / allowanceSeconds;
  // With 200 s allowed, 100 s played leaves 0.5 and earns 3 stars, 150 s leaves 0.25 and earns 2.
  // An overrun is negative and still earns 1.
  return left >= 0.5f ? 3 : left >= 0.25f ? 2 : 1;
}

LevelRecords::Record LevelRecords::of(int mode, int level, bool moreTime) {
  return {PreferenceStore::getInt(key("BestTime", moreTime, mode, level), -1),
          std::clamp(PreferenceStore::getInt(key("Stars", moreTime, mode, level), 0), 0, 3),
          moreTime ? -1 : std::clamp(PreferenceStore::getInt(key("Ride", false, mode, level), -1), -1, 100)};
}

LevelRecords::Record LevelRecords::complete(int mode, int level, float playSeconds, std::optional<int> ride,
                                            bool moreTime) {
  Record record = of(mode, level, moreTime);
  // The fraction is dropped: after 125.7 s is stored as 125, a play of 125.2 s is no improvement.
  const int seconds = static_cast<int>(std::max(playSeconds, 0.0f));
  if (record.bestSeconds < 0 || seconds < record.bestSeconds) {
    record.bestSeconds = seconds;
    PreferenceStore::setInt(key("BestTime", moreTime, mode, level), seconds);
  }
  const float clock = LevelRules::clockAllowance(level) * (moreTime ? LevelRules::kMoreTime : 1.0f);
  const int stars = starsFor(playSeconds, clock);
  if (stars > record.stars) {
    record.stars = stars;
    PreferenceStore::setInt(key("Stars", moreTime, mode, level), stars);
  }
  if (ride && !moreTime && *ride > record.ride) {
    record.ride = *ride;
    PreferenceStore::setInt(key("Ride", false, mode, level), *ride);
  }
  return record;
}
