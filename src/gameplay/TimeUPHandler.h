#pragma once
#include "levels/LevelRules.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneReferences.h"
#include "platform/ui/Text.h"

// The level clock: counts the selected level's allowance down in game time,
// shows it, and raises the time-up outcome once when it runs out.
class TimeUPHandler : public platform::Behaviour {
 public:
  // The scene references it reads, each listed once: the scene check and
  // the tests walk this list.
  platform::SceneReferences references() const;

  int level = 0;
  int mins = 0;  // -1 once the time is up
  float secs = 0.0f;
  platform::Text* timetext = nullptr;
  // The more-time assist: the allowance half as long again. Taken from the
  // level controller on first frame.
  bool moreTime = false;

  // The allowance of `level` (times LevelRules::kMoreTime with `moreTime`),
  // or a level of the player's own's clock; a level outside the table
  // starts at 0:00.
  void Gametime();
  // One step of the countdown by `seconds` of game time, as a frame takes
  // it: the time-up and the minute's rollover happen as they would.
  void countDown(float seconds);
  // Game seconds until the time-up.
  float secondsLeft() const { return LevelRules::clockSeconds({mins, secs}); }

  void onFirstFrame() override;
  void update() override;
};
