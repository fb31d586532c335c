/*
 * Records the level runs played live, plays recorded ones back, and afterwards returns the player
 * to the menu or to the run that was interrupted. Scene switches drive it: sceneSwitching ends and
 * begins recordings and starts a playback, and afterFrame notices the playback's end. The phase
 * goes from Live through Starting to Watching or CatchingUp, and back to Live. back_ holds what
 * has to be put back; for an interrupted run that includes its recording, which is replayed unseen
 * to the point where it was left and then recorded further.
 */
#include "platform/app/ReplaySession.h"

#include <fmt/format.h>
#include <unistd.h>

#include <mutex>
#include <set>
#include <utility>

#include "platform/app/EventLog.h"
#include "platform/app/GameFacts.h"
#include "platform/core/Engine.h"
#include "platform/core/InputTape.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/SteeringMode.h"
#include "platform/prefs/PlayerOptions.h"
#include "platform/prefs/PreferenceStore.h"

namespace platform {
namespace {
// The session constructed last; a destructor clears it only if it still points to that session, so
// an older one going does not unset a newer one.
ReplaySession* current = nullptr;

// Levels count from 0 inside and from 1 in messages: mode 1, level 3 reads "off-road 4".
std::string levelName(int mode, int level) { return fmt::format("{} {}", mode == 1 ? "off-road" : "city", level + 1); }

// A replay's own store: what the recorded level began with, in memory; the
// store open before is set aside.
void openReplayStore(const Replay& replay) {
  PreferenceStore::setAside();
  for (const PreferenceStore::Entry& e : replay.store) {
    if (e.isInt) {
      PreferenceStore::setInt(e.key, e.intValue);
    } else {
      PreferenceStore::setString(e.key, e.stringValue);
    }
  }
}
}  // namespace

ReplaySession::ReplaySession(Game game, EventLog& events, std::filesystem::path extraFile, Ghosts ghosts)
    : game_(std::move(game)), events_(events), extraFile_(std::move(extraFile)), ghosts_(ghosts) {
  current = this;
}

ReplaySession::~ReplaySession() {
  if (current == this) current = nullptr;
}

ReplaySession* ReplaySession::running() { return current; }

bool ReplaySession::playable(const Replay& replay, bool decoded, const Game& game, std::string& error) {
  // Checked before `decoded`, so that a file from another version which also failed to decode is
  // reported by its version and not as damaged.
  if (!replay.version.empty() && replay.version != SD_VERSION) {
    error =
        fmt::format("it was recorded by version {} of the game, and this is version {}", replay.version, SD_VERSION);
    return false;
  }
  // `error` is left as the decoder set it.
  if (!decoded) return false;
  // A count of 0 means no limit is known. Levels and buses count from 0, so with 10 of them 9
  // passes and 10 does not.
  const auto within = [](int n, int count) { return count == 0 || n < count; };
  if (!within(replay.level, game.levelsPerMode) || !within(replay.bus, game.buses)) {
    error = "it is damaged (the header)";
    return false;
  }
  // What is built is what the store selects: it must be the level the header names.
  if (game.storedLevel) {
    const Game::Level stored = game.storedLevel(replay.store);
    if (stored.mode != replay.mode || stored.level != replay.level || stored.bus != replay.bus) {
      error = "it is damaged (its progress selects another level)";
      return false;
    }
  }
  // The hash is empty when the game names no level files or this one cannot be read, and both are
  // reported as a level the game lacks.
  const std::string hash = game.levelFile ? Replay::fileHash(game.levelFile(replay.mode, replay.level)) : "";
  if (hash.empty()) {
    error = fmt::format("its level ({}) is not in this game", levelName(replay.mode, replay.level));
    return false;
  }
  if (hash != replay.levelHash) {
    error = fmt::format("its level ({}) has changed since it was recorded", levelName(replay.mode, replay.level));
    return false;
  }
  return true;
}

std::optional<Replay> ReplaySession::open(const std::filesystem::path& file, const Game& game, std::string& error) {
  Replay replay;
  const bool decoded = Replay::load(file, replay, error);
  if (!playable(replay, decoded, game, error)) {
    // Wraps the bare reason already in `error` into a full sentence naming the file; the new
    // string is complete before it replaces the old one.
    error = fmt::format("Cannot play the replay {}: {}.", file.string(), error);
    return std::nullopt;
  }
  return replay;
}

void ReplaySession::play(Replay replay) {
  // No scene is loaded here: the replay waits in toPlay_ until sceneSwitching sees the level scene
  // come. back_ stays unset, as the session is over when the replay ends.
  quitAfter_ = true;
  toPlay_ = std::move(replay);
  phase_ = Phase::Starting;
}

void ReplaySession::watch(const std::filesystem::path& file) {
  if (phase_ != Phase::Live) return;
  std::string error;
  std::optional<Replay> replay = open(file, game_, error);
  // A level being loaded would switch in over the replay.
  if (replay && Engine::get().loadingInBackground()) {
    error = fmt::format("Cannot play the replay {} while a level is loading.", file.string());
    replay.reset();
  }
  if (!replay) {
    Log::error(error);
    if (game_.notice) game_.notice(error);
    return;
  }
  start(std::move(*replay), false);
}

void ReplaySession::watchRun() {
  if (phase_ != Phase::Live || !recording_ || Engine::get().loadingInBackground()) return;
  // The replay passed is empty because the run is still being recorded; sceneSwitching fills
  // toPlay_ once endRecording has closed its tape.
  start({}, true);
}

void ReplaySession::leave() {
  // Only noted here; afterFrame acts on it once the frame is over.
  if (phase_ == Phase::Watching) leaving_ = true;
}

void ReplaySession::start(Replay replay, bool runItself) {
  Back back;
  // Outside the level scene the player is in a menu, and its place is taken so that sceneLoaded
  // can return there. Started in the level, the way back is the run itself.
  if (scene_ != GameFacts::get().levelScene && game_.menuPlace) back.menu = game_.menuPlace();
  back.steeringMode = SteeringMode::current();
  back.random = Random::position();
  back.loadsFinishInFrame = Engine::get().loadsFinishInFrame();
  back_ = std::move(back);
  toPlay_ = std::move(replay);
  runItself_ = runItself;
  phase_ = Phase::Starting;
  // The frames a replay was recorded in begin with its level already built.
  Engine::get().setLoadsFinishInFrame(true);
  // toPlay_, back_ and phase_ are set before this, since sceneSwitching reads all three when the
  // switch comes.
  Engine::get().loadScene(GameFacts::get().levelScene);
}

void ReplaySession::sceneSwitching(const std::string& next) {
  scene_ = next;
  switch (phase_) {
    case Phase::Live:
      endRecording();
      if (next == GameFacts::get().levelScene) beginRecording();
      return;
    case Phase::Starting: {
      // The run under way ends here; it is what a replay started in the
      // level comes back to.
      std::optional<Replay> run = endRecording();
      // The run is copied here because it may also be moved into toPlay_ below. When catching up
      // nothing is being recorded, so `run` is empty and the one already in back_ stays.
      if (back_ && run) {
        back_->run = run;
        back_->runWatched = runItself_;
      }
      if (runItself_) toPlay_ = std::move(run);
      // A switch to some other scene leaves the phase at Starting and toPlay_ waiting for the
      // level.
      if (next != GameFacts::get().levelScene || !toPlay_) return;
      if (unseen_) offerGhost(*toPlay_);  // the run handed back raced one
      startPlayback(std::move(*toPlay_));
      toPlay_.reset();
      phase_ = unseen_ ? Phase::CatchingUp : Phase::Watching;
      return;
    }
    case Phase::Watching:
    case Phase::CatchingUp:
      // Leaving the level ends the replay: what follows was never recorded.
      if (phase_ == Phase::Watching) report();
      // Only flagged; afterFrame sees it and finishes the watching or hands the run back.
      playbackDone_ = true;
      return;
  }
}

void ReplaySession::startPlayback(Replay replay) {
  // The level built is the one the store selects, so the recorded store has to be in place before
  // the level is.
  openReplayStore(replay);
  SteeringMode::set(replay.steeringMode);
  Random::restore(replay.random);
  Engine::get().setFixedPhase(replay.fixedPhase);
  Time::setScale(replay.timeScale);
  InputTape::startPlayback(std::move(replay.inputs));
  recordingStart_ = Time::time();  // a run handed back goes on on this clock
  playbackDone_ = false;
  reported_ = false;
}

void ReplaySession::report() {
  // Both leaving the level and finishing the watching come here, so the flag keeps the outcome to
  // one line a playback; startPlayback clears it.
  if (reported_) return;
  reported_ = true;
  events_.print("run", game_.outcome());
}

void ReplaySession::sceneLoaded(const std::string& name) {
  // finishWatching leaves back_ set when it loads the menu scene, because the menu's place can be
  // restored only once that scene is there.
  if (phase_ == Phase::Live && name == GameFacts::get().menuScene && back_) {
    if (back_->menu) back_->menu();
    back_.reset();
  }
}

void ReplaySession::afterFrame() {
  keepPose();
  // Taken before finishWatching, which may itself change the phase to CatchingUp or go straight on
  // to handBack.
  const bool atEnd = playbackDone_ || InputTape::playbackFinished();
  if (phase_ == Phase::Watching && (atEnd || leaving_)) finishWatching();
  if (phase_ == Phase::CatchingUp && atEnd) handBack();
}

void ReplaySession::keepPose() {
  if (!recording_ || !game_.busPose) return;
  std::vector<Replay::Pose>& poses = recording_->poses;
  const auto time = static_cast<float>(Time::time() - recordingStart_);
  // The interval counts from the last pose kept: after one at 1.00 s, a frame at 1.05 is skipped
  // and one at 1.12 kept, and the next is due at 1.22. Nothing is kept during a playback, as
  // recording_ is empty then.
  if (!poses.empty() && time < poses.back().time + Replay::kPoseInterval) return;
  if (std::optional<Replay::Pose> pose = game_.busPose()) {
    pose->time = time;
    poses.push_back(*pose);
  }
}

void ReplaySession::finishWatching() {
  leaving_ = false;
  report();
  if (quitAfter_) {
    playbackDone_ = true;
    InputTape::stop();
    phase_ = Phase::Live;
    return;
  }
  if (back_ && back_->run) {
    // The run's own replay is already the level the player left. Leaving at frame 600 of 1800, the
    // other 1200 play on as CatchingUp. If the level itself was left, playbackDone_ is set and the
    // run has to start over through catchUp.
    if (back_->runWatched && !playbackDone_) {
      // The run's own tape goes on, unseen, to where it was left.
      phase_ = Phase::CatchingUp;
      if (InputTape::playbackFinished()) handBack();
      return;
    }
    InputTape::stop();
    catchUp();
    return;
  }
  if (!back_) return;
  InputTape::stop();
  restore();
  // Done only on the way to the menu; a run handed back goes on with the random position its
  // replay has reached.
  Random::restore(back_->random);
  // Live has to be set before the menu loads, as sceneLoaded restores the menu's place in that
  // phase alone.
  phase_ = Phase::Live;
  Engine::get().loadScene(GameFacts::get().menuScene);
}

void ReplaySession::catchUp() {
  PreferenceStore::bringBack();  // the catching up seeds a store of its own
  // Copied, not moved, since handBack still needs the run as the header of the resumed recording.
  toPlay_ = back_->run;
  // Otherwise sceneSwitching would replace toPlay_ with the run it has just ended, and here there
  // is none.
  runItself_ = false;
  unseen_ = true;
  phase_ = Phase::Starting;
  Engine::get().loadScene(GameFacts::get().levelScene);
}

void ReplaySession::handBack() {
  Replay header = std::move(*back_->run);
  // endRecording takes the inputs from the tape, which goes on recording after the replayed part.
  // The poses stay, as none were kept while catching up.
  header.inputs = {};
  header.completed = false;  // judged again when the run ends
  header.playTime = 0.0f;
  InputTape::resumeRecording();
  restore();
  recording_ = std::move(header);
  back_.reset();
  unseen_ = false;
  phase_ = Phase::Live;
}

void ReplaySession::restore() {
  // Undoes what start and startPlayback changed for the replay. back_ must be set, so callers
  // reset it only afterwards.
  PreferenceStore::bringBack();
  SteeringMode::set(back_->steeringMode);
  Engine::get().setLoadsFinishInFrame(back_->loadsFinishInFrame);
}

bool ReplaySession::finished() const { return quitAfter_ && playbackDone_; }

void ReplaySession::end() {
  if (phase_ == Phase::Watching) report();
  // A live run is closed and kept as usual; in the other phases the tape is stopped and the
  // player's own store and settings come back.
  if (phase_ == Phase::Live) {
    endRecording();
    return;
  }
  InputTape::stop();
  if (back_) restore();
}

void ReplaySession::beginRecording() {
  if (!game_.selectedLevel || !game_.levelFile) return;
  const Game::Level level = game_.selectedLevel();
  Replay r;
  r.version = SD_VERSION;
  r.mode = level.mode;
  r.level = level.level;
  r.bus = level.bus;
  // A custom level is known by its hash, which stands in for the file's here and later names the
  // files keep writes. It is set before offerGhost, which picks the best run's file by it.
  recordingCustom_ = game_.customLevel ? game_.customLevel() : "";
  r.levelHash =
      recordingCustom_.empty() ? Replay::fileHash(game_.levelFile(level.mode, level.level)) : recordingCustom_;
  r.steeringMode = SteeringMode::current();
  r.random = Random::position();
  r.fixedPhase = Engine::get().fixedPhase();
  r.timeScale = Time::scale();
  r.store = PreferenceStore::entries();
  offerGhost(r);
  recording_ = std::move(r);
  recordingStart_ = Time::time();
  InputTape::startRecording();
}

std::optional<Replay> ReplaySession::endRecording() {
  // With no recording under way this does nothing, so sceneSwitching and end can call it without
  // checking.
  if (!recording_) return std::nullopt;
  Replay r = std::move(*recording_);
  recording_.reset();
  r.inputs = InputTape::stop();
  if (const std::optional<float> played = game_.completedIn ? game_.completedIn() : std::nullopt) {
    r.completed = true;
    r.playTime = *played;
    if (const std::optional<int> ride = game_.rideScore ? game_.rideScore() : std::nullopt) r.ride = *ride;
  }
  events_.print("run", game_.outcome());
  keep(r);
  return r;
}

namespace {
// The level is not raised by one as in levelName: mode 0, level 3 is "city-03" here but "city 4"
// in messages.
std::string keptName(int mode, int level) { return fmt::format("{}-{:02}", mode == 1 ? "offroad" : "city", level); }

// "city-03" or "custom-<hash>", then "-best", "-last" or "-smoothest".
std::filesystem::path kept(const std::string& level, const char* kind) {
  const std::filesystem::path store = PreferenceStore::path();
  if (store.empty()) return {};
  const std::string name = level + "-" + kind;
  std::filesystem::path file = store.parent_path() / "replays" / (name + ".sdreplay");
  std::error_code ec;
  // Looks at the link and not its target, so a symbolic link is never taken as blocked; nor is a
  // file that does not exist yet.
  const std::filesystem::file_status held = std::filesystem::symlink_status(file, ec);
  const bool blocked = std::filesystem::exists(held) && !std::filesystem::is_symlink(held) &&
                       (!std::filesystem::is_regular_file(held) || ::access(file.c_str(), R_OK | W_OK) != 0);
  if (!blocked) return file;
  // Said once for each such file, however often it is looked up.
  static std::mutex guard;
  static std::set<std::filesystem::path> said;
  std::lock_guard lock(guard);
  if (said.insert(file).second) Log::line("Replay {} skipped: the game cannot read or replace it", file.string());
  // Loads and saves both come through here, so while the first file stays blocked they agree on
  // the second, such as "city-03-best-2.sdreplay".
  return file.parent_path() / (name + "-2.sdreplay");
}
}  // namespace

std::filesystem::path ReplaySession::keptFile(int mode, int level, bool best) {
  return kept(keptName(mode, level), best ? "best" : "last");
}

std::filesystem::path ReplaySession::customFile(const std::string& hash, bool best) {
  return kept("custom-" + hash, best ? "best" : "last");
}

std::filesystem::path ReplaySession::smoothestFile(int mode, int level) {
  return kept(keptName(mode, level), "smoothest");
}

void ReplaySession::keep(const Replay& r) {
  std::string error;
  // The save comes before the recordError_ test, so each run is written even after a failure,
  // while the first error is the one kept.
  if (!extraFile_.empty() && !r.save(extraFile_, error) && recordError_.empty()) {
    recordError_ = fmt::format("--record: cannot write {}: {}", extraFile_.string(), error);
  }
  const auto logFailure = [&](const std::filesystem::path& file) {
    Log::error("Could not write the replay {}: {}", file.string(), error);
  };
  const bool custom = !recordingCustom_.empty();
  const auto keptAs = [&](bool best) {
    return custom ? customFile(recordingCustom_, best) : keptFile(r.mode, r.level, best);
  };
  const std::filesystem::path lastFile = keptAs(false);
  // An empty name means the preference store has no path, so there is no folder to keep replays
  // in.
  if (lastFile.empty()) return;
  if (!r.save(lastFile, error)) logFailure(lastFile);
  if (!r.completed) return;
  // The run replaces a kept one it beats, or one that cannot be raced.
  const auto keepIfBetter = [&](const std::filesystem::path& file, auto beats) {
    Replay old;
    std::string unreadable;
    // A file that fails to load, as when there is none yet, counts as beaten. So does one from
    // another version, which playable would refuse.
    const bool better =
        !Replay::load(file, old, unreadable) || old.version != r.version || !old.completed || beats(old);
    if (better && !r.save(file, error)) logFailure(file);
  };
  // Strictly less, so a tie leaves the older run in place; the ride score below works the same
  // way, with higher being better.
  keepIfBetter(keptAs(true), [&](const Replay& old) { return r.playTime < old.playTime; });
  if (r.ride >= 0 && !custom) {
    keepIfBetter(smoothestFile(r.mode, r.level), [&](const Replay& old) { return r.ride > old.ride; });
  }
}

// The level's best run, when it can be raced: kept by a game that reads it,
// completed, with poses, on the level as it is now.
void ReplaySession::offerGhost(const Replay& recording) const {
  if (!game_.race) return;
  const bool wanted = ghosts_ == Ghosts::Always || (ghosts_ == Ghosts::AsOptionsSay && PlayerOptions::get()->ghostBus);
  const std::filesystem::path bestFile =
      recordingCustom_.empty() ? keptFile(recording.mode, recording.level, true) : customFile(recordingCustom_, true);
  Replay best;
  std::string error;
  // The tests run left to right, so the file is read only when a ghost is wanted and has a name.
  // The hash comparison drops a run made on a level that has since changed.
  const bool raced = wanted && !bestFile.empty() && Replay::load(bestFile, best, error) && best.completed &&
                     !best.poses.empty() && best.mode == recording.mode && best.level == recording.level &&
                     best.levelHash == recording.levelHash;
  // Called with null when there is nothing to race. `best` is local, so the pointer holds only
  // during the call.
  game_.race(raced ? &best : nullptr);
}

}  // namespace platform
