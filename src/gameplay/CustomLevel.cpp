/*
 * Loads a level of the player's own and holds it as the one being played. open() reads the file
 * and finds its mode, then of() parses the text and fills in the hash and the clock. play() puts
 * the result in one static slot, which playing() reads and stop() empties. record() and complete()
 * keep the best time and the stars under store keys built from the hash, so changed text starts a
 * fresh record.
 */
#include "gameplay/CustomLevel.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "gameplay/LevelRecords.h"
#include "gameplay/PlayerPrefsHandler.h"
#include "levels/LevelLibrary.h"
#include "levels/LevelRules.h"
#include "levels/LevelSource.h"
#include "platform/app/Replay.h"
#include "platform/prefs/PreferenceStore.h"

using platform::PreferenceStore;

namespace {
std::optional<CustomLevel>& current() {
  static std::optional<CustomLevel> level;
  return level;
}
}  // namespace

std::optional<CustomLevel> CustomLevel::open(const std::filesystem::path& file, std::string& error) {
  std::string text = LevelLibrary::read(file.string(), error);
  if (!error.empty()) return std::nullopt;
  const int mode = LevelSource::modeOf(text);
  // A negative mode alone does not say why. accept() tells broken JSON from valid JSON that names
  // no mode, so each gets its own message.
  if (mode < 0 && !nlohmann::json::accept(text)) {
    error = file.string() + ": not valid JSON";
    return std::nullopt;
  }
  if (mode < 0) {
    error = file.string() + ": mode: is missing: a level of your own says \"mode\": \"city\" or \"offroad\"";
    return std::nullopt;
  }
  return of(std::move(text), file.string(), mode, error);
}

std::optional<CustomLevel> CustomLevel::of(std::string text, std::string fileName, int mode, std::string& error) {
  const LevelSource source = LevelSource::parse(text, fileName, mode);
  if (!source.error.empty()) {
    error = source.error;
    return std::nullopt;
  }
  CustomLevel level;
  // Hashed before the next line moves the text away.
  level.hash = platform::Replay::hash(text);
  level.text = std::move(text);
  level.fileName = std::move(fileName);
  level.mode = mode;
  level.clock = LevelRules::customClock(source.clock);
  return level;
}

// Points into the slot itself, so the pointer must not be kept across play() or stop().
const CustomLevel* CustomLevel::playing() { return current() ? &*current() : nullptr; }
void CustomLevel::play(CustomLevel level) {
  PlayerPrefsHandler::playInstead(level.mode);
  current() = std::move(level);
}

void CustomLevel::stop() {
  PlayerPrefsHandler::playInstead(-1);
  current().reset();
}

std::filesystem::path CustomLevel::folder() {
  const std::filesystem::path store = PreferenceStore::path();
  return store.empty() ? std::filesystem::path() : store.parent_path() / "levels";
}

CustomLevel::Record CustomLevel::record() const {
  return {PreferenceStore::getInt("CustomBestTime_" + hash, -1),
          std::clamp(PreferenceStore::getInt("CustomStars_" + hash, 0), 0, 3)};
}

CustomLevel::Record CustomLevel::complete(float playSeconds) const {
  Record out = record();
  // Fractions are dropped: against a best of 91, a run of 90.7 counts as 90 and is stored.
  const int seconds = static_cast<int>(std::max(playSeconds, 0.0f));
  if (out.bestSeconds < 0 || seconds < out.bestSeconds) {
    out.bestSeconds = seconds;
    PreferenceStore::setInt("CustomBestTime_" + hash, seconds);
  }
  // Stars are judged on the unrounded time and improve apart from the best time, so a worse run
  // lowers neither.
  const int stars = LevelRecords::starsFor(playSeconds, clock);
  if (stars > out.stars) {
    out.stars = stars;
    PreferenceStore::setInt("CustomStars_" + hash, stars);
  }
  return out;
}
