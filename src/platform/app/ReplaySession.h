#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/app/Replay.h"

namespace platform {

class EventLog;
class SceneObject;

// Records every run of the level scene, or plays one recording back.
//
// Recording keeps, per level, the last run and the best completed one (the
// shortest play time) in the progress folder's replays/, and `extraFile`
// too when given. A store in memory (a replay's, a test's) keeps none.
// Each recorded or replayed run ends with one "run" event: what the game
// says of its outcome, so a recording and its replay can be compared.
class ReplaySession {
 public:
  // What replays ask of the game.
  struct Game {
    struct Level {
      int mode = 0;
      int level = 0;
      int bus = 0;
    };
    std::function<Level()> selectedLevel;  // as the store selects it now
    std::function<std::filesystem::path(int mode, int level)> levelFile;
    std::function<std::optional<float>()> completedIn;     // the play time, once the level is completed
    std::function<std::string()> outcome;                  // a JSON object: coins, clock, the bus's place
    std::function<std::optional<Replay::Pose>()> busPose;  // the selected bus's, time left out
    // Told, as each level scene is about to be built, the best run its ghost
    // bus drives, or null for no ghost.
    std::function<void(const Replay* best)> race;
    std::function<SceneObject*()> watched;  // what a watcher's camera follows: the bus, or the driver on foot
  };
  // Whether a played level shows the ghost of its best run: never (a headless
  // run, to repeat exactly), as the player's options say, or always (tests).
  enum class Ghosts { Never, AsOptionsSay, Always };
  static constexpr const char* kLevelScene = "GamePlay 2";

  ReplaySession(Game game, EventLog& events, std::filesystem::path extraFile, Ghosts ghosts = Ghosts::Never);

  // Checks a replay as read (`decoded` false: `error` says why) against this
  // game: the version first, since another version may write what this one
  // cannot read, then the level's file. False with one message saying what
  // and why.
  static bool playable(const Replay& replay, bool decoded, const Game& game, std::string& error);
  // Plays `replay` when the level scene starts instead of recording: call
  // with the replay's store already open.
  void play(Replay replay);
  // The engine's scene-switch listener.
  void sceneSwitching(const std::string& next);
  // After each engine frame: recording, the bus's pose is kept every
  // Replay::kPoseInterval of the level's scaled time.
  void afterFrame();
  // Playing back: every frame given, or the level left.
  bool finished() const;
  // The run ends: the run under way is kept or its playback reported.
  void end();

 private:
  void beginRecording();
  void endRecording();
  void keep(const Replay& replay) const;
  void offerGhost(const Replay& recording) const;
  static std::filesystem::path keptFile(const Replay& replay, const char* which);

  Game game_;
  EventLog& events_;
  std::filesystem::path extraFile_;
  Ghosts ghosts_;
  std::optional<Replay> playing_;
  bool playbackStarted_ = false;
  bool playbackDone_ = false;
  std::optional<Replay> recording_;  // the header of the run under way, and its poses
  double recordingStart_ = 0.0;      // the scaled time the level scene began at
};

}  // namespace platform
