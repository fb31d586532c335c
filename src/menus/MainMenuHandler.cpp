/*
 * Moves the main menu between its panels: splash, main menu, vehicle selection, level selection,
 * settings and exit. onFirstFrame() resets the time scale, volume and video flag, starts the music
 * and the advert request, and has the splash replaced by the menu after a delay. From there the
 * navigation buttons hide one panel and show the next. Opening the exit or settings panel moves
 * the banner to the top left, and closing it moves the banner back to the right. No field here
 * records the current panel, so a new button method must hide what it leaves.
 */
#include "menus/MainMenuHandler.h"

#include "ads/AppOpenAds.h"
#include "gameplay/CoinBalance.h"
#include "gameplay/PlayerPrefsHandler.h"
#include "menus/LevelSelectionHandler.h"
#include "menus/MenuSounds.h"
#include "platform/ads/AdService.h"
#include "platform/core/Application.h"
#include "platform/core/AudioListener.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Time.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/Settings.h"

using platform::AdService;
using platform::BannerPosition;
using platform::BannerType;
using platform::PreferenceStore;
using platform::Settings;
using Single = platform::SingleInstance<MainMenuHandler>;

namespace {
constexpr int kExitAdvertiser = 6;
constexpr int kVehiclePlayAdvertiser = 0;
}  // namespace

MainMenuHandler* MainMenuHandler::instance() { return Single::registered(); }

void MainMenuHandler::onFirstFrame() {
  platform::Time::setScale(1.0f);
  Single::claimLast(*this);
  // The flag lives in the preference store and may still be "true" from a level opened earlier, so
  // it is cleared before a new choice.
  PreferenceStore::setString("UnlockWithVideo", "false");
  platform::AudioListener::setVolume(1.0f);
  bannerTopRight();
  // The splash stays up while the rest of this method runs; SplashWork() swaps it for the menu
  // later.
  invoke([this] { SplashWork(); }, kSplashSeconds);
  // 0 means music on; any other value stops the source.
  if (PlayerPrefsHandler::MusicOnOff() != 0) {
    refs::stop(radioMusicSource);
  } else {
    const int musicNo = platform::Random::range(0, 2);
    platform::Log::line("MusicNo:" + std::to_string(musicNo));
    // The draw picks the track, so the list is not there for nothing.
    if (radioMusicSource && musicNo < static_cast<int>(radioMusicClip.size())) {
      radioMusicSource->clip = radioMusicClip[static_cast<std::size_t>(musicNo)];
    }
    // When the number drawn is past the end of the list, the source is played with the clip it
    // already had.
    refs::play(radioMusicSource);
  }
  if (appopenads) {
    // The retries in ShowAppOpeneAds() do not read the flag, so it can be cleared right after the
    // first call.
    ShowAppOpeneAds();
    appopenads = false;
  }
}

void MainMenuHandler::SplashWork() {
  refs::hide(splash);
  refs::show(mainMenuPanel);
}

void MainMenuHandler::ShowAppOpeneAds() {
  AppOpenAds* ads = AppOpenAds::instance();
  if (ads && ads->IsOpenAppAdAvailable()) {
    ads->ShowOpenAppAdIfAvailable();
  } else {
    // Tries again every 0.6 s, with no limit, until an advert is ready; a null instance counts as
    // not ready.
    invoke([this] { ShowAppOpeneAds(); }, 0.6f);
  }
}

void MainMenuHandler::bannerTopRight() {
  // One banner object is hidden as the other is shown, to match the corner asked of the advert
  // service.
  refs::hide(sideBanner);
  refs::show(TopBanner);
  AdService::current().showBanner(BannerPosition::TopRight, BannerType::Banner);
}

void MainMenuHandler::bannerTopLeft() {
  refs::show(sideBanner);
  refs::hide(TopBanner);
  AdService::current().showBanner(BannerPosition::topLeftRect, BannerType::Banner);
}

void MainMenuHandler::showVehicleSelection(bool shown) {
  // The vehicle page is two objects, which must be switched together or one would stay up with the
  // next panel.
  refs::setShown(vehicleSelectionPanel, shown);
  refs::setShown(vehicleSelection3DPanel, shown);
}

void MainMenuHandler::StartBtnMMP() {
  menuSounds::click();
  refs::hide(mainMenuPanel);
  showVehicleSelection(true);
}

void MainMenuHandler::ExitBtnMMP() {
  menuSounds::click();
  refs::show(exitPanel);
  bannerTopLeft();
  AdService::current().showInterstitial(kExitAdvertiser);
  refs::hide(mainMenuPanel);
}

void MainMenuHandler::YesBtnExitPanel() {
  menuSounds::click();
  platform::Application::quit();
}

void MainMenuHandler::NotNowBtnExitPanel() {
  menuSounds::click();
  refs::hide(exitPanel);
  refs::show(mainMenuPanel);
  bannerTopRight();
}

void MainMenuHandler::MoreApp() {
  menuSounds::click();
  platform::Application::openUrl(Settings::get().developerPage);
}

void MainMenuHandler::MoreGamesBtnMMP() {
  menuSounds::click();
  MoreApp();
}

void MainMenuHandler::RateUsBtnMMP() {
  menuSounds::click();
  platform::Application::openUrl(Settings::get().storePage);
}

void MainMenuHandler::PrivacyPolicy() {
  menuSounds::click();
  platform::Application::openUrl(Settings::get().privacyPolicy);
}

void MainMenuHandler::FBbtn() {
  menuSounds::click();
  platform::Application::openUrl(Settings::get().facebookPage);
  socialReward("fb", Reward::Facebook);
}

void MainMenuHandler::Youtubebtn() {
  menuSounds::click();
  platform::Application::openUrl(Settings::get().youtubePage);
  socialReward("yt", Reward::YouTube);
}

void MainMenuHandler::Instabtn() {
  menuSounds::click();
  platform::Application::openUrl(Settings::get().instagramPage);
  socialReward("inst", Reward::Instagram);
}

void MainMenuHandler::socialReward(const char* key, Reward reward) {
  // A stored 1 marks the reward as paid, so each key pays once however often its button is
  // pressed.
  if (PreferenceStore::getInt(key) == 1) return;
  CoinBalance::pay(reward);
  PreferenceStore::setInt(key, 1);
}

void MainMenuHandler::SettingBtnClick() {
  menuSounds::click();
  refs::show(settingPanel);
  refs::hide(mainMenuPanel);
  bannerTopLeft();
}

void MainMenuHandler::OkBtnSettingPanel() {
  menuSounds::click();
  refs::hide(settingPanel);
  refs::show(mainMenuPanel);
  bannerTopRight();
}

void MainMenuHandler::PlayBtnVSP() {
  menuSounds::click();
  AdService::current().showInterstitial(kVehiclePlayAdvertiser);
  refs::show(levelSelectionPanel);
  showVehicleSelection(false);
}

void MainMenuHandler::BackBtnVSP() {
  menuSounds::click();
  refs::show(mainMenuPanel);
  showVehicleSelection(false);
}

void MainMenuHandler::BackBtnMSP() {
  menuSounds::click();
  refs::hide(modeSelectionPanel);
  showVehicleSelection(true);
}

void MainMenuHandler::BackBtnLSP() {
  menuSounds::click();
  // Locks the level buttons again and drops the choice, so a level opened by video does not carry
  // over into the next visit. There may be no handler registered, hence the test.
  if (LevelSelectionHandler* levels = LevelSelectionHandler::instance()) levels->BackBtnClick();
  showVehicleSelection(true);
  refs::hide(levelSelectionPanel);
  // Cleared here as well, since BackBtnClick() only forgets the level and leaves the stored flag
  // unchanged.
  PreferenceStore::setString("UnlockWithVideo", "false");
}

platform::SceneReferences MainMenuHandler::references() const {
  return platform::SceneReferences("MainMenuHandler")
      .add("radioMusicSource", radioMusicSource)
      .add("radioMusicClip", radioMusicClip, 1)
      .add("mainMenuPanel", mainMenuPanel)
      .add("vehicleSelectionPanel", vehicleSelectionPanel)
      .add("vehicleSelection3DPanel", vehicleSelection3DPanel)
      .add("modeSelectionPanel", modeSelectionPanel)
      .add("levelSelectionPanel", levelSelectionPanel)
      .add("exitPanel", exitPanel)
      .add("splash", splash)
      .add("settingPanel", settingPanel)
      .add("sideBanner", sideBanner)
      .add("TopBanner", TopBanner);
}
