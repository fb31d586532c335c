#include "platform/app/ReplaySession.h"

#include <fmt/format.h>

#include <utility>

#include "platform/app/EventLog.h"
#include "platform/core/Engine.h"
#include "platform/core/InputTape.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/SteeringMode.h"
#include "platform/prefs/PlayerOptions.h"
#include "platform/prefs/PreferenceStore.h"

namespace platform {
namespace {
std::string levelName(int mode, int level) { return fmt::format("{} {}", mode == 1 ? "off-road" : "city", level + 1); }
}  // namespace

ReplaySession::ReplaySession(Game game, EventLog& events, std::filesystem::path extraFile, Ghosts ghosts)
    : game_(std::move(game)), events_(events), extraFile_(std::move(extraFile)), ghosts_(ghosts) {}

bool ReplaySession::playable(const Replay& replay, bool decoded, const Game& game, std::string& error) {
  if (!replay.version.empty() && replay.version != SD_VERSION) {
    error =
        fmt::format("it was recorded by version {} of the game, and this is version {}", replay.version, SD_VERSION);
    return false;
  }
  if (!decoded) return false;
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

void ReplaySession::play(Replay replay) { playing_ = std::move(replay); }

void ReplaySession::sceneSwitching(const std::string& next) {
  if (playing_) {
    if (playbackStarted_) {
      // Leaving the level ends the replay: what follows was never recorded.
      if (!playbackDone_) events_.print("run", game_.outcome());
      playbackDone_ = true;
      InputTape::stop();
      return;
    }
    if (next != kLevelScene) return;
    playbackStarted_ = true;
    SteeringMode::set(playing_->steeringMode);
    Random::restore(playing_->random);
    Engine::get().setFixedPhase(playing_->fixedPhase);
    Time::setScale(playing_->timeScale);
    InputTape::startPlayback(std::move(playing_->inputs));
    return;
  }
  endRecording();
  if (next == kLevelScene) beginRecording();
}

void ReplaySession::afterFrame() {
  if (!recording_ || !game_.busPose) return;
  std::vector<Replay::Pose>& poses = recording_->poses;
  const auto time = static_cast<float>(Time::time() - recordingStart_);
  if (!poses.empty() && time < poses.back().time + Replay::kPoseInterval) return;
  if (std::optional<Replay::Pose> pose = game_.busPose()) {
    pose->time = time;
    poses.push_back(*pose);
  }
}

bool ReplaySession::finished() const { return playbackDone_ || (playbackStarted_ && InputTape::playbackFinished()); }

void ReplaySession::end() {
  if (playing_) {
    if (playbackStarted_ && !playbackDone_) events_.print("run", game_.outcome());
    playbackDone_ = true;
    InputTape::stop();
    return;
  }
  endRecording();
}

void ReplaySession::beginRecording() {
  if (!game_.selectedLevel || !game_.levelFile) return;
  const Game::Level level = game_.selectedLevel();
  Replay r;
  r.version = SD_VERSION;
  r.mode = level.mode;
  r.level = level.level;
  r.bus = level.bus;
  r.levelHash = Replay::fileHash(game_.levelFile(level.mode, level.level));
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

void ReplaySession::endRecording() {
  if (!recording_) return;
  Replay r = std::move(*recording_);
  recording_.reset();
  r.inputs = InputTape::stop();
  if (const std::optional<float> played = game_.completedIn ? game_.completedIn() : std::nullopt) {
    r.completed = true;
    r.playTime = *played;
  }
  events_.print("run", game_.outcome());
  keep(r);
}

void ReplaySession::keep(const Replay& r) const {
  std::string error;
  if (!extraFile_.empty() && !r.save(extraFile_, error)) Log::line(error);
  const std::filesystem::path lastFile = keptFile(r, "last");
  if (lastFile.empty()) return;
  if (!r.save(lastFile, error)) Log::line(error);
  if (!r.completed) return;
  Replay best;
  std::string unreadable;
  const std::filesystem::path bestFile = keptFile(r, "best");
  const bool beaten = !Replay::load(bestFile, best, unreadable) || best.version != r.version || !best.completed ||
                      r.playTime < best.playTime;
  if (beaten && !r.save(bestFile, error)) Log::line(error);
}

// The level's best run, when it can be raced: kept by a game that reads it,
// completed, with poses, on the level as it is now.
void ReplaySession::offerGhost(const Replay& recording) const {
  if (!game_.race) return;
  const bool wanted = ghosts_ == Ghosts::Always || (ghosts_ == Ghosts::AsOptionsSay && PlayerOptions::get()->ghostBus);
  const std::filesystem::path bestFile = keptFile(recording, "best");
  Replay best;
  std::string error;
  const bool raced = wanted && !bestFile.empty() && Replay::load(bestFile, best, error) && best.completed &&
                     !best.poses.empty() && best.mode == recording.mode && best.level == recording.level &&
                     best.levelHash == recording.levelHash;
  game_.race(raced ? &best : nullptr);
}

std::filesystem::path ReplaySession::keptFile(const Replay& r, const char* which) {
  const std::filesystem::path store = PreferenceStore::path();
  if (store.empty()) return {};
  return store.parent_path() / "replays" /
         fmt::format("{}-{:02}-{}.sdreplay", r.mode == 1 ? "offroad" : "city", r.level, which);
}

}  // namespace platform
