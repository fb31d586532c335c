/*
 * Runs the level selection page: paging, choosing, opening by advert and starting play. onEnable()
 * shows the first page and opens the unlocked buttons but closes none, so it relies on
 * BackBtnClick() having locked and unmarked them when the last visit ended. selectedLevelNo
 * carries the level across a rewarded video, and videoOpenedLevel then lets SelectLevel() keep the
 * stored "UnlockWithVideo" flag in step with the choice. The play button is hidden until
 * SelectLevel() shows it, so a choice comes before PlayBtnCLick().
 */
#include "menus/LevelSelectionHandler.h"

#include <algorithm>

#include "gameplay/CoinBalance.h"
#include "gameplay/LevelRecords.h"
#include "gameplay/PlayerPrefsHandler.h"
#include "menus/MenuSounds.h"
#include "menus/SceneLoader.h"
#include "platform/ads/AdService.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Catalogue.h"

using platform::tr;

using platform::AdService;
using Single = platform::SingleInstance<LevelSelectionHandler>;

namespace {
constexpr int kPlayAdvertiser = 0;

template <class T>
T* at(const std::vector<T*>& list, int index) {
  // A negative or too large index gives null, so lists of different lengths can share one level
  // number.
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : nullptr;
}
}  // namespace

LevelSelectionHandler* LevelSelectionHandler::instance() { return Single::registered(); }

void LevelSelectionHandler::onEnable() {
  platform::Log::line("Mode NO:" + std::to_string(PlayerPrefsHandler::SelectedMode()));
  platform::Log::line("LevelNO NO:" + std::to_string(PlayerPrefsHandler::SelectedLevel()));
  platform::Log::line("Unlocked Level:" + std::to_string(PlayerPrefsHandler::UnlockedLevel()));
  Single::claimLast(*this);
  if (coinsTxt) CoinBalance::show(*coinsTxt);
  // Every visit starts on the first page, its objects and marker included.
  for (int page = 0; page <= kLastPage; ++page) showPage(page, page == 0);
  levelGroupNo = 0;
  // The unlocked number is used as a count: 3 opens levels 0, 1 and 2. It is capped at the number
  // of buttons.
  const int open = std::min(PlayerPrefsHandler::UnlockedLevel(), static_cast<int>(levelsArrayBtn.size()));
  for (int level = 0; level < open; ++level) setOpen(level, true);
  // Play waits for a level chosen in this visit: a choice from an earlier
  // visit may be locked in the mode now on show.
  refs::hide(playBtn);
  // Forgets a video opening from an earlier visit, so SelectLevel() leaves the stored flag alone
  // until there is a new one.
  videoOpenedLevel = -1;
  showStars();
}

void LevelSelectionHandler::showStars() {
  const int mode = PlayerPrefsHandler::SelectedMode();
  for (std::size_t level = 0; level < levelStars.size(); ++level) {
    platform::SceneObject* stars = levelStars[level];
    if (!stars) continue;
    const int earned = LevelRecords::of(mode, static_cast<int>(level)).stars;
    const auto& children = stars->transform().children();
    // Child k is shown while k is below the stars earned: 2 stars show children 0 and 1 and hide
    // the rest.
    for (std::size_t k = 0; k < children.size(); ++k) children[k]->object().setActive(static_cast<int>(k) < earned);
  }
  for (std::size_t level = 0; level < levelRides.size(); ++level) {
    // A negative score marks a level with no ride yet; 0 is a real score and is shown.
    const int ride = LevelRecords::of(mode, static_cast<int>(level)).ride;
    if (levelRides[level])
      levelRides[level]->text =
          ride < 0 ? "" : tr("Ride {score}", {{"score", platform::Catalogue::current().number(ride)}});
  }
}

void LevelSelectionHandler::update() {
  refs::setShown(leftBtn, levelGroupNo != 0);
  refs::setShown(rigthBtn, levelGroupNo != kLastPage);
}

void LevelSelectionHandler::showPage(int page, bool shown) {
  refs::setShown(at(LevelGroup, page), shown);
  refs::setShown(at(selectedImg, page), shown);
}

void LevelSelectionHandler::setOpen(int level, bool open) {
  if (platform::SceneObject* button = at(levelsArrayBtn, level)) {
    if (auto* b = button->get<platform::Button>()) b->interactable = open;
  }
  refs::setShown(at(levelsLockImages, level), !open);
}

void LevelSelectionHandler::setChosen(int level, bool chosen) {
  refs::setShown(at(outlineImages, level), chosen);
  if (platform::Button* shine = at(selectedLevelShiny, level)) shine->shine = chosen;
}

void LevelSelectionHandler::NextButton() {
  // Moves on from pages 0 and 1 only, so a press on page 2 just makes the click sound.
  if (levelGroupNo == 0 || levelGroupNo == 1) {
    showPage(levelGroupNo, false);
    showPage(levelGroupNo + 1, true);
    ++levelGroupNo;
  }
  menuSounds::click();
}

void LevelSelectionHandler::PreviousButton() {
  if (levelGroupNo > 0) {
    showPage(levelGroupNo, false);
    showPage(levelGroupNo - 1, true);
    --levelGroupNo;
  }
  menuSounds::click();
}

void LevelSelectionHandler::SelectLevel(int levelNo) {
  menuSounds::click();
  PlayerPrefsHandler::SelectedLevel(levelNo);
  // All marks are cleared first, so at most one level stays marked whatever was chosen before.
  for (int level = 0; level < static_cast<int>(levelsArrayBtn.size()); ++level) setChosen(level, false);
  setChosen(levelNo, true);
  refs::show(playBtn);
  // With level 7 opened by video, choosing 3 stores "false" and going back to 7 stores "true";
  // without a video opening the flag is left alone.
  if (videoOpenedLevel >= 0) {
    platform::PreferenceStore::setString("UnlockWithVideo", levelNo == videoOpenedLevel ? "true" : "false");
  }
}

void LevelSelectionHandler::PlayBtnCLick() {
  menuSounds::click();
  refs::show(loadingScreen);
  AdService::current().showInterstitial(kPlayAdvertiser);
  if (loadingScene) loadingScene->LoadScene("GamePlay 2");
}

void LevelSelectionHandler::AdCardLink(std::string link) {
  menuSounds::click();
  platform::Application::openUrl(link);
}

void LevelSelectionHandler::LockLevelButton(int watchVideoLevelNo) {
  AdService& ads = AdService::current();
  if (!ads.isRewardVideoAvailable()) return;
  // Stored before the advert starts, because the reward reads it when the callback runs.
  selectedLevelNo = watchVideoLevelNo;
  // The callback may come after this object is gone, so it holds a Ref and tests it before the
  // call.
  platform::Ref<LevelSelectionHandler> self(*this);
  ads.showRewardedVideo([self](bool completed, std::string advertiser) {
    if (self) self->CompleteMethod(completed, std::move(advertiser));
  });
}

void LevelSelectionHandler::CompleteMethod(bool completed, std::string advertiser) {
  platform::Log::line("Closed rewarded from: " + advertiser + " -> Completed " + (completed ? "True" : "False"));
  if (completed) WatchVideoLevelReward();
}

void LevelSelectionHandler::WatchVideoLevelReward() {
  // Only the button, its lock and the flag change; the count of unlocked levels is not raised, so
  // the opening ends with BackBtnClick().
  setOpen(selectedLevelNo, true);
  videoOpenedLevel = selectedLevelNo;
  platform::PreferenceStore::setString("UnlockWithVideo", "true");
}

void LevelSelectionHandler::BackBtnClick() {
  // Every button, not only the first ten: a level opened by an advert must
  // never stay open into the next visit.
  for (int level = 0; level < static_cast<int>(levelsArrayBtn.size()); ++level) {
    setOpen(level, false);
    setChosen(level, false);
  }
  refs::hide(playBtn);
  videoOpenedLevel = -1;
}

platform::SceneReferences LevelSelectionHandler::references() const {
  // levelStars and levelRides are not listed; showStars() copes with null entries and empty lists
  // for both.
  return platform::SceneReferences("LevelSelectionHandler")
      .add("LevelGroup", LevelGroup, 1)
      .add("levelsArrayBtn", levelsArrayBtn, 1)
      .add("levelsLockImages", levelsLockImages, 1)
      .add("outlineImages", outlineImages, 1)
      .add("selectedImg", selectedImg, 1)
      .add("selectedLevelShiny", selectedLevelShiny, 1)
      .add("loadingScreen", loadingScreen)
      .add("playBtn", playBtn)
      .add("rigthBtn", rigthBtn)
      .add("leftBtn", leftBtn)
      .add("coinsTxt", coinsTxt)
      .add("loadingScene", loadingScene);
}
