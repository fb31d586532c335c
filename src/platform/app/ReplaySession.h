#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/app/Replay.h"
#include "platform/core/Random.h"

namespace platform {

class EventLog;
class SceneObject;

// Records every run of the level scene, and plays recordings back: the one
// way a replay is watched, from the command line or in the game.
//
// Recording keeps, per level, the last run, the best completed one (the
// shortest play time) and the smoothest (the best ride score, where rides
// are scored) in the progress folder's replays/, and `extraFile` too when
// given. A store in memory (a replay's, a test's) keeps none.
// Each recorded or replayed run ends with one "run" event: what the game
// says of its outcome, so a recording and its replay can be compared.
//
// A replay plays on a store of its own, seeded with the recorded values,
// with the recorded steering mode: the player's store is set aside,
// untouched, and taken back when the replay is left. Watched in the game,
// a replay comes back to where it was started: to the menu as it stood, or
// to the level under way, whose own recording is then played unseen up to
// the moment it was left and handed back to the player.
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
    // The file's hash when the level played is one of the player's own,
    // which names its kept runs ("custom-<hash>-last"); empty for a shipped one.
    std::function<std::string()> customLevel;
    // As a store with these entries would select it: a replay's own store.
    std::function<Level(const std::vector<PreferenceStore::Entry>&)> storedLevel;
    int levelsPerMode = 0;  // the levels and buses a replay may name; 0: any
    int buses = 0;
    std::function<std::filesystem::path(int mode, int level)> levelFile;
    std::function<std::optional<float>()> completedIn;     // the play time, once the level is completed
    std::function<std::optional<int>()> rideScore;         // the ride score, once a scored level is completed
    std::function<std::string()> outcome;                  // a JSON object: coins, clock, the bus's place
    std::function<std::optional<Replay::Pose>()> busPose;  // the selected bus's, time left out
    // Told, as each level scene is about to be built, the best run its ghost
    // bus drives, or null for no ghost.
    std::function<void(const Replay* best)> race;
    std::function<SceneObject*()> watched;  // what a watcher's camera follows: the bus, or the driver on foot
    // The menu as it stands, as a call that puts it back once the menu
    // scene is loaded again.
    std::function<std::function<void()>()> menuPlace;
    std::function<void(const std::string&)> notice;  // a message on screen
  };
  // Whether a played level shows the ghost of its best run: never (a headless
  // run, to repeat exactly), as the player's options say, or always (tests).
  enum class Ghosts { Never, AsOptionsSay, Always };

  enum class Phase {
    Live,        // the player plays; runs of the level are recorded
    Starting,    // a replay's level is being loaded
    Watching,    // a replay plays, shown
    CatchingUp,  // the level under way plays its own recording unseen
  };

  ReplaySession(Game game, EventLog& events, std::filesystem::path extraFile, Ghosts ghosts = Ghosts::Never);
  ~ReplaySession();
  ReplaySession(const ReplaySession&) = delete;
  ReplaySession& operator=(const ReplaySession&) = delete;

  // The session of the running game, for its buttons; none outside a run.
  static ReplaySession* running();

  // Checks a replay as read (`decoded` false: `error` says why) against this
  // game: the version first, since another version may write what this one
  // cannot read, then the level's file. False with one message saying what
  // and why.
  static bool playable(const Replay& replay, bool decoded, const Game& game, std::string& error);
  // Reads and checks `file`; nothing, with `error` the one message for the
  // player ("Cannot play the replay F: why."), when it cannot be played.
  static std::optional<Replay> open(const std::filesystem::path& file, const Game& game, std::string& error);

  // Where the level's best or last run is kept; empty with the store in
  // memory. When something the game cannot read or replace holds the name
  // (a folder, a file it may not read), the run is kept beside it, as
  // "NAME-2.sdreplay": what is there is the player's and is left alone.
  static std::filesystem::path keptFile(int mode, int level, bool best);
  // Where the best or last run of a level of the player's own is kept.
  static std::filesystem::path customFile(const std::string& hash, bool best);
  // Where the level's smoothest run is kept; empty with the store in memory.
  static std::filesystem::path smoothestFile(int mode, int level);

  // The command line's replay: played as the level scene starts, and the
  // run ends with it. Call with an (empty) store open.
  void play(Replay replay);
  // In the game: plays `file` now, then comes back here. A file that cannot
  // be played gets its message on screen, and nothing else happens.
  void watch(const std::filesystem::path& file);
  // In the level: plays the run under way from its start, then comes back.
  void watchRun();
  // The watcher leaves; done after the frame under way.
  void leave();

  // The engine's scene-switch and scene-loaded listeners.
  void sceneSwitching(const std::string& next);
  void sceneLoaded(const std::string& name);
  // After each engine frame: recording, the bus's pose is kept every
  // Replay::kPoseInterval of the level's scaled time; watching, a replay at
  // its end goes back where it was started.
  void afterFrame();

  Phase phase() const { return phase_; }
  // The command line's replay is over.
  bool finished() const;
  // The run ends: the run under way is kept or its playback reported.
  void end();
  // Why `extraFile` could not be written ("--record: cannot write F: why"),
  // for the run's end to report; empty while every run was written.
  const std::string& recordError() const { return recordError_; }

 private:
  // What is put back when a replay is left.
  struct Back {
    std::optional<Replay> run;   // the level run under way, to catch up with
    bool runWatched = false;     // the replay is that run itself
    std::function<void()> menu;  // or the menu as it stood
    int steeringMode = 0;
    Random::Position random;
    bool loadsFinishInFrame = false;
  };

  void start(Replay replay, bool runItself);
  void startPlayback(Replay replay);
  void keepPose();
  void report();
  void finishWatching();
  void catchUp();
  void handBack();
  void restore();
  void beginRecording();
  std::optional<Replay> endRecording();
  void keep(const Replay& replay);
  void offerGhost(const Replay& recording) const;

  Game game_;
  EventLog& events_;
  std::filesystem::path extraFile_;
  std::string recordError_;
  Ghosts ghosts_;
  Phase phase_ = Phase::Live;
  std::string scene_;             // the scene on show
  std::optional<Replay> toPlay_;  // starts with the next level scene
  bool runItself_ = false;        // toPlay_ is the run that scene switch ends
  bool unseen_ = false;           // toPlay_ is played to catch up
  bool quitAfter_ = false;        // the command line's replay
  bool playbackDone_ = false;
  bool reported_ = false;  // the playback's "run" event is out
  bool leaving_ = false;
  std::optional<Back> back_;
  std::optional<Replay> recording_;  // the header of the run under way, and its poses
  std::string recordingCustom_;      // its level's hash when the level is the player's own
  double recordingStart_ = 0.0;      // the scaled time the level scene began at
};

}  // namespace platform
