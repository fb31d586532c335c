#pragma once
#include <string>
#include <vector>

#include "levels/LevelRules.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneReferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class SceneLoader;

// The level buttons of the selected mode over three pages: opens the
// unlocked ones, plays the chosen one through the loading screen, and opens
// a locked one for this visit after a rewarded advert.
class LevelSelectionHandler : public platform::Behaviour {
 public:
  // The scene references it reads, each listed once: the scene check and
  // the tests walk this list.
  platform::SceneReferences references() const;

  std::vector<platform::SceneObject*> LevelGroup;
  std::vector<platform::SceneObject*> levelsArrayBtn;
  std::vector<platform::SceneObject*> levelsLockImages;
  std::vector<platform::SceneObject*> outlineImages;
  // Per card, three stars: as many shown as the level has earned.
  std::vector<platform::SceneObject*> levelStars;
  // Per card, the best ride score ("Ride 94"), empty until one is scored.
  std::vector<platform::Text*> levelRides;
  std::vector<platform::SceneObject*> selectedImg;
  std::vector<platform::Button*> selectedLevelShiny;
  platform::SceneObject* loadingScreen = nullptr;
  platform::SceneObject* playBtn = nullptr;
  int levelGroupNo = 0;
  platform::SceneObject* rigthBtn = nullptr;
  platform::SceneObject* leftBtn = nullptr;
  platform::Text* coinsTxt = nullptr;
  SceneLoader* loadingScene = nullptr;
  int selectedLevelNo = 0;
  // The level a completed video opened in this visit, -1 for none: playing
  // any other level must not count as a video opening.
  int videoOpenedLevel = -1;

  static LevelSelectionHandler* instance();

  void NextButton();
  void PreviousButton();
  void SelectLevel(int levelNo);
  void PlayBtnCLick();
  void AdCardLink(std::string link);
  void LockLevelButton(int watchVideoLevelNo);
  void BackBtnClick();

  void CompleteMethod(bool completed, std::string advertiser);
  void WatchVideoLevelReward();

  void onEnable() override;
  void update() override;

 private:
  static constexpr int kLastPage = (LevelRules::kLevelsPerMode - 1) / 5;  // five cards a page
  void showPage(int page, bool shown);
  void setOpen(int level, bool open);
  void setChosen(int level, bool chosen);
  void showStars();
};
