#pragma once
#include <memory>
#include <vector>

#include "gameplay/Rewards.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneReferences.h"

// The conductor of the menu scene: sets it up when it opens, owns its panels
// and answers the buttons that move between them.
class MainMenuHandler : public platform::Behaviour {
 public:
  // The scene references it reads, each listed once: the scene check and
  // the tests walk this list.
  platform::SceneReferences references() const;

  platform::AudioSource* radioMusicSource = nullptr;
  // The menu's tracks; the start-up draw picks one of the first two.
  std::vector<std::shared_ptr<const platform::AudioClip>> radioMusicClip;
  platform::SceneObject* mainMenuPanel = nullptr;
  platform::SceneObject* vehicleSelectionPanel = nullptr;
  platform::SceneObject* vehicleSelection3DPanel = nullptr;
  platform::SceneObject* modeSelectionPanel = nullptr;
  platform::SceneObject* levelSelectionPanel = nullptr;
  platform::SceneObject* exitPanel = nullptr;
  platform::SceneObject* splash = nullptr;
  platform::SceneObject* settingPanel = nullptr;
  platform::SceneObject* sideBanner = nullptr;
  platform::SceneObject* TopBanner = nullptr;

  static MainMenuHandler* instance();
  // The app-open advert is tried on the first opening of the menu in a run only.
  static inline bool appopenads = true;
  // How long the splash stays before SplashWork shows the main menu.
  static constexpr float kSplashSeconds = 1.5f;

  void SplashWork();
  void ShowAppOpeneAds();

  void StartBtnMMP();
  void ExitBtnMMP();
  void YesBtnExitPanel();
  void NotNowBtnExitPanel();
  void MoreApp();
  void MoreGamesBtnMMP();
  void RateUsBtnMMP();
  void PrivacyPolicy();
  void FBbtn();
  void Youtubebtn();
  void Instabtn();
  void SettingBtnClick();
  void OkBtnSettingPanel();
  void PlayBtnVSP();
  void BackBtnVSP();
  void BackBtnMSP();
  void BackBtnLSP();

  // The banner and the frame that goes with it, moved together.
  void bannerTopRight();
  void bannerTopLeft();

  void onFirstFrame() override;

 private:
  static void socialReward(const char* key, Reward reward);
  void showVehicleSelection(bool shown);
};
