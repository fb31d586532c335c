/*
 * Gives gameplay code one shared object to reach the HUD through, and lists that object's
 * references by name for checking. Registration, lookup and the handling of a second copy are left
 * to the SingleInstance helper, so the code here keeps no static pointer of its own.
 */
#include "gameplay/UiObjectController.h"

#include "platform/core/SingleInstance.h"

using Single = platform::SingleInstance<UiObjectController>;

// Differs from Instance() only in the case of its first letter: this one asks just for what is
// already registered and does not go looking.
UiObjectController* UiObjectController::instance() { return Single::registered(); }
UiObjectController* UiObjectController::Instance() { return Single::findOrSearch(); }

// The claim can end in this object's destruction, so work added after it must not count on the
// object staying.
void UiObjectController::onCreate() { Single::claimFirstOrDestroy(*this); }

// The list is written by hand: a member added to the class but not here compiles, yet the scene
// check never sees it.
platform::SceneReferences UiObjectController::references() const {
  // Each label repeats its member's name as text, so a rename has to change both. The four vector
  // members also pass a 3.
  return platform::SceneReferences("UiObjectController")
      .add("gamePlayControlsPanel", gamePlayControlsPanel)
      .add("leftJoyStickPanel", leftJoyStickPanel)
      .add("levelPausePanel", levelPausePanel)
      .add("levelCompletePanel", levelCompletePanel)
      .add("levelFailPanel", levelFailPanel)
      .add("timeUpPanel", timeUpPanel)
      .add("rateUsPanel", rateUsPanel)
      .add("fuelPanel", fuelPanel)
      .add("fuelUpgradePanel", fuelUpgradePanel)
      .add("notEnoughCashPanel", notEnoughCashPanel)
      .add("objectivePanel", objectivePanel)
      .add("objectiveText", objectiveText)
      .add("coinsScoreTxt", coinsScoreTxt)
      .add("fuelpriceDecutedTxt", fuelpriceDecutedTxt)
      .add("typingSound", typingSound)
      .add("musicContainer", musicContainer)
      .add("okBtnOPanel", okBtnOPanel)
      .add("passangerList", passangerList)
      .add("passanger", passanger, 3)
      .add("name", name, 3)
      .add("check", check, 3)
      .add("okBtn", okBtn)
      .add("sideBanner", sideBanner)
      .add("TopBanner", TopBanner)
      .add("parkingImgOutside", parkingImgOutside)
      .add("parkingImgFill", parkingImgFill)
      .add("fuel", fuel)
      .add("blinkImg", blinkImg)
      .add("fuelWarnImg", fuelWarnImg)
      .add("leftIndicator", leftIndicator)
      .add("rightIndicator", rightIndicator)
      .add("hazardImg", hazardImg)
      .add("leftArrowInd", leftArrowInd)
      .add("rightArrowInd", rightArrowInd)
      .add("lcCoinsEarnedTxt", lcCoinsEarnedTxt)
      .add("lfCoinsEarnedTxt", lfCoinsEarnedTxt)
      .add("tuCoinsEarnedTxt", tuCoinsEarnedTxt)
      .add("lcTimeTxt", lcTimeTxt)
      .add("lfTimeTxt", lfTimeTxt)
      .add("tuTimeTxt", tuTimeTxt)
      .add("distRemaining", distRemaining)
      .add("lcBestTimeTxt", lcBestTimeTxt)
      .add("lcRide", lcRide)
      .add("lcAssist", lcAssist)
      .add("lcRideTxt", lcRideTxt)
      .add("lcRideDeductionsTxt", lcRideDeductionsTxt)
      .add("lcStars", lcStars, 3);
}
