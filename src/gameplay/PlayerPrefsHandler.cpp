/*
 * Passes progress values to and from the preference store, with a mode override held in memory in
 * front of the selection. While the override is set, SelectedMode() and SelectedLevel() answer
 * from it, but their setters still write to the store, so a value written then is not read back
 * until the override is cleared.
 */
#include "gameplay/PlayerPrefsHandler.h"

#include "platform/prefs/PreferenceStore.h"

using platform::PreferenceStore;

int PlayerPrefsHandler::CoinsEarned() { return PreferenceStore::getInt(coins, 0); }
void PlayerPrefsHandler::CoinsEarned(int value) { PreferenceStore::setInt(coins, value); }

namespace {
int& modeInstead() {
  // Lives as long as the process and is never stored, so a restart begins with no override.
  static int mode = -1;
  return mode;
}
}  // namespace

void PlayerPrefsHandler::playInstead(int mode) { modeInstead() = mode; }

int PlayerPrefsHandler::SelectedMode() {
  if (modeInstead() >= 0) return modeInstead();
  return PreferenceStore::getInt(selectedMode, 0);
}
void PlayerPrefsHandler::SelectedMode(int value) { PreferenceStore::setInt(selectedMode, value); }

int PlayerPrefsHandler::SelectedLevel() {
  if (modeInstead() >= 0) return 0;
  return PreferenceStore::getInt(selectedLevel + selectedMode, 0);
}
void PlayerPrefsHandler::SelectedLevel(int value) { PreferenceStore::setInt(selectedLevel + selectedMode, value); }

// With nothing stored, the first level is open.
int PlayerPrefsHandler::UnlockedLevel() { return PreferenceStore::getInt(unlockedLevelKey(), 1); }
void PlayerPrefsHandler::UnlockedLevel(int value) { PreferenceStore::setInt(unlockedLevelKey(), value); }

int PlayerPrefsHandler::VehicleSelected() { return PreferenceStore::getInt(selectedVehicle, 0); }
void PlayerPrefsHandler::VehicleSelected(int value) { PreferenceStore::setInt(selectedVehicle, value); }

int PlayerPrefsHandler::MusicOnOff() { return PreferenceStore::getInt(musicState, 0); }
void PlayerPrefsHandler::MusicOnOff(int value) { PreferenceStore::setInt(musicState, value); }

int PlayerPrefsHandler::SoundOnOff() { return PreferenceStore::getInt(soundState, 0); }
void PlayerPrefsHandler::SoundOnOff(int value) { PreferenceStore::setInt(soundState, value); }

// Goes through SelectedMode(), so the override applies here too: with mode 0 stored and 1 played
// instead, unlocking reads and writes "UnlockedLevel1".
std::string PlayerPrefsHandler::unlockedLevelKey() { return unlockedLevel + std::to_string(SelectedMode()); }
