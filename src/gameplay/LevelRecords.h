#pragma once
#include <optional>
#include <string>

// The best play time and the stars of every level, beside the progress
// store's own keys: "BestTime<mode>_<level>" (whole seconds, as the outcome
// dialog shows them), "Stars<mode>_<level>" (0 until first completed) and
// "Ride<mode>_<level>" (the best ride score, -1 until a scored level is
// completed). A replay keeps the better of the two results. Runs with the
// more-time assist keep their own "BestTimeAssist<mode>_<level>" and
// "StarsAssist<mode>_<level>", their stars counted against the longer clock,
// and no ride record: a slow ride on a long clock is not the same feat.
class LevelRecords {
 public:
  struct Record {
    int bestSeconds = -1;  // -1: never completed since records were kept
    int stars = 0;
    int ride = -1;  // -1: no ride scored
  };

  // 3 stars with half the clock or more left, 2 with a quarter, else 1.
  static int starsFor(float playSeconds, float allowanceSeconds);
  static Record of(int mode, int level, bool moreTime = false);
  // Keeps a completion of `playSeconds` with its ride score, if the level
  // scores rides; returns the record after it.
  static Record complete(int mode, int level, float playSeconds, std::optional<int> ride = std::nullopt,
                         bool moreTime = false);

 private:
  static std::string key(const char* what, bool moreTime, int mode, int level);
};
