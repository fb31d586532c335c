#include "gameplay/TimeUPHandler.h"

#include <string>

#include "gameplay/CustomLevel.h"
#include "gameplay/LevelControlling.h"
#include "gameplay/PlayerPrefsHandler.h"
#include "platform/core/Time.h"

void TimeUPHandler::onFirstFrame() {
  level = PlayerPrefsHandler::SelectedLevel();
  moreTime = LevelControlling::Instance()->assistMoreTime();
  Gametime();
}

void TimeUPHandler::Gametime() {
  if (const CustomLevel* custom = CustomLevel::playing()) {
    const LevelRules::ClockReading start = LevelRules::clockReading(custom->clock);
    mins = start.mins;
    secs = start.secs;
    return;
  }
  if (level < 0 || level > LevelRules::kLastLevel) return;
  if (moreTime) {
    const LevelRules::ClockReading start =
        LevelRules::clockReading(LevelRules::kMoreTime * LevelRules::clockAllowance(level));
    mins = start.mins;
    secs = start.secs;
    return;
  }
  mins = LevelRules::kClockMinutes[static_cast<std::size_t>(level)];
  secs = LevelRules::kClockSeconds[static_cast<std::size_t>(level)];
}

void TimeUPHandler::update() { countDown(platform::Time::deltaTime()); }

void TimeUPHandler::countDown(float seconds) {
  // The clock stops with the level's outcome, though the rating prompt may
  // run the game on behind it.
  if (LevelControlling::Instance()->levelEnded()) return;
  secs -= seconds;
  if (mins == 0 && static_cast<int>(secs) == 0) LevelControlling::Instance()->TimeUpPanel();
  // A minute rolls over as soon as fewer than 1 s are left; at the time-up
  // this takes the minutes to -1, so the outcome cannot be raised again.
  if (static_cast<int>(secs) == 0 && mins >= 0) {
    --mins;
    secs = 59.0f;
  }
  if (!timetext) return;
  if (mins < 0) {
    timetext->text = "00 : 00";
    return;
  }
  const int wholeSecs = static_cast<int>(secs);
  // Only the assisted clock reaches ten minutes; it shows two digits, not three.
  timetext->text =
      (mins > 9 ? "" : "0") + std::to_string(mins) + (wholeSecs > 9 ? " : " : " : 0") + std::to_string(wholeSecs);
}

platform::SceneReferences TimeUPHandler::references() const {
  return platform::SceneReferences("TimeUPHandler").add("timetext", timetext);
}
