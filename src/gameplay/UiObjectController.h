#pragma once
#include <memory>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneReferences.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

// The HUD registry of the gameplay scene: every panel, label, image and HUD
// sound the gameplay behaviours switch or write. It holds references only;
// the scene builder sets them all.
class UiObjectController : public platform::Behaviour {
 public:
  // The scene references it reads, each listed once: the scene check and
  // the tests walk this list.
  platform::SceneReferences references() const;

  platform::SceneObject* gamePlayControlsPanel = nullptr;
  platform::SceneObject* leftJoyStickPanel = nullptr;
  platform::SceneObject* levelPausePanel = nullptr;
  platform::SceneObject* levelCompletePanel = nullptr;
  platform::SceneObject* levelFailPanel = nullptr;
  platform::SceneObject* timeUpPanel = nullptr;
  platform::SceneObject* rateUsPanel = nullptr;
  platform::SceneObject* fuelPanel = nullptr;
  platform::SceneObject* fuelUpgradePanel = nullptr;
  platform::SceneObject* notEnoughCashPanel = nullptr;
  platform::SceneObject* objectivePanel = nullptr;
  platform::Text* objectiveText = nullptr;
  platform::Text* coinsScoreTxt = nullptr;
  platform::Text* fuelpriceDecutedTxt = nullptr;
  platform::AudioSource* typingSound = nullptr;
  platform::SceneObject* musicContainer = nullptr;
  platform::SceneObject* okBtnOPanel = nullptr;
  platform::SceneObject* passangerList = nullptr;
  std::vector<platform::Image*> passanger;
  std::vector<std::shared_ptr<const platform::Sprite>> name;
  std::vector<platform::SceneObject*> check;
  platform::SceneObject* okBtn = nullptr;
  platform::SceneObject* sideBanner = nullptr;
  platform::SceneObject* TopBanner = nullptr;
  platform::Image* parkingImgOutside = nullptr;
  platform::Image* parkingImgFill = nullptr;
  platform::Image* fuel = nullptr;
  platform::Image* blinkImg = nullptr;
  platform::Image* fuelWarnImg = nullptr;
  platform::Image* leftIndicator = nullptr;
  platform::Image* rightIndicator = nullptr;
  platform::Image* hazardImg = nullptr;
  platform::Image* leftArrowInd = nullptr;
  platform::Image* rightArrowInd = nullptr;
  platform::Text* lcCoinsEarnedTxt = nullptr;
  platform::Text* lfCoinsEarnedTxt = nullptr;
  platform::Text* tuCoinsEarnedTxt = nullptr;
  platform::Text* lcTimeTxt = nullptr;
  platform::Text* lfTimeTxt = nullptr;
  platform::Text* tuTimeTxt = nullptr;
  platform::Text* distRemaining = nullptr;
  // The level's record on the level-complete dialog: best time and stars.
  platform::Text* lcBestTimeTxt = nullptr;
  std::vector<platform::SceneObject*> lcStars;
  // The ride score on the level-complete dialog (city levels): its row, the
  // score and the faults that cost most.
  platform::SceneObject* lcRide = nullptr;
  platform::SceneObject* lcAssist = nullptr;  // marks a run with the more-time assist
  platform::Text* lcRideTxt = nullptr;
  platform::Text* lcRideDeductionsTxt = nullptr;

  static UiObjectController* instance();
  // Also finds the registry when asked before its own onCreate has run.
  static UiObjectController* Instance();

  void onCreate() override;
};
