#pragma once
#include <string>

// The named gateway to the seven core progress values. Nothing is cached:
// every read goes to the preference store and every write straight into it.
// Values are stored exactly as given; the callers apply the limits.
class PlayerPrefsHandler {
 public:
  static inline const std::string selectedLevel = "SelectedLevel";
  static inline const std::string unlockedLevel = "UnlockedLevel";
  static inline const std::string selectedMode = "SelectedMode";
  static inline const std::string selectedVehicle = "SelectedVehicle";
  static inline const std::string musicState = "Music";
  static inline const std::string soundState = "Sound";
  static inline const std::string coins = "Coins";

  static int CoinsEarned();
  static void CoinsEarned(int value);
  // 0 city, 1 off-road.
  static int SelectedMode();
  static void SelectedMode(int value);
  // One key for both modes: "SelectedLevelSelectedMode".
  static int SelectedLevel();
  static void SelectedLevel(int value);
  // Kept per mode ("UnlockedLevel0", "UnlockedLevel1"), following the mode
  // stored at the moment of the call. 1 means only the first level is open.
  static int UnlockedLevel();
  static void UnlockedLevel(int value);
  // While a level of the player's own is played (CustomLevel), the
  // selection reads as its `mode` and level 0, so the level scene plays it
  // and the stored selections stay as they were; -1 reads the store again.
  static void playInstead(int mode);
  static int VehicleSelected();
  static void VehicleSelected(int value);
  // 0 on, 1 off.
  static int MusicOnOff();
  static void MusicOnOff(int value);
  static int SoundOnOff();
  static void SoundOnOff(int value);

 private:
  static std::string unlockedLevelKey();
};
