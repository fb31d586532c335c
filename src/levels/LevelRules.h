#pragma once
#include <array>
#include <cstddef>

// The rules every part of the game shares about levels: how many a mode
// has, and what the bays a level lists make of it. Written once here; the
// loader, the behaviours and the menus read them.
class LevelRules {
 public:
  static constexpr int kModes = 2;  // 0 city, 1 off-road
  static constexpr int kLevelsPerMode = 15;
  static constexpr int kLastLevel = kLevelsPerMode - 1;
  static constexpr std::size_t kCityPassengers = 3;

  static constexpr float kClockMinute = 58.0f;  // game seconds a minute of the clock lasts
  // The level clock's start, by level index, the same in both modes.
  static constexpr std::array<int, kLevelsPerMode> kClockMinutes{8, 2, 2, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4};
  static constexpr std::array<float, kLevelsPerMode> kClockSeconds{50.0f, 50.0f, 55.0f, 10.0f, 20.0f,
                                                                   30.0f, 40.0f, 50.0f, 50.0f, 55.0f,
                                                                   15.0f, 20.0f, 25.0f, 35.0f, 45.0f};
  // Game seconds from the start until the time-up: each minute of the
  // clock lasts 58 s and the last second is never shown.
  static float clockAllowance(int level);
  // The clock of a level of the player's own, which gives its own in game
  // seconds (`clock`, 0 when it gives none: then 5 minutes).
  static constexpr float kCustomClock = 300.0f;
  static float customClock(float clock) { return clock > 0.0f ? clock : kCustomClock; }
  // The more-time assist's clock: the allowance this many times over.
  static constexpr float kMoreTime = 1.5f;
  // A reading of the clock (whole minutes, seconds within the minute) as
  // game seconds until the time-up, and back. The one conversion between
  // the two: the clock's start, its time costs and its records use it.
  struct ClockReading {
    int mins = 0;
    float secs = 0.0f;
  };
  static float clockSeconds(ClockReading reading);
  static ClockReading clockReading(float gameSeconds);

  // A city level with two bays picks everyone up at the first; with three,
  // two at the first and one at the second. Off-road levels have one bay
  // and nobody to pick up.
  enum class Plan { OffRoad, SingleStop, TwoStop };

  // The plan a level's bays make, or nothing when the count fits no plan.
  static bool planFor(int mode, std::size_t bays, Plan* plan);
  // The bay at which passenger `passenger` boards.
  static std::size_t pickupBay(Plan plan, std::size_t passenger);
  // The bays a city level with this plan lists (off-road: 1).
  static std::size_t bayCount(Plan plan);
  // Whether a city level that lists `bays` bays is single-stop.
  static bool isSingleStop(std::size_t bays) { return bays == bayCount(Plan::SingleStop); }
};
