#pragma once
#include <memory>
#include <string>

#include "platform/ads/AppOpenAdSdk.h"
#include "platform/core/Behaviour.h"
#include "platform/prefs/Settings.h"

// Loads one app-open advert shortly after the menu opens and shows it when
// the main menu asks. A failed load is not retried; a closed advert is
// replaced by a new load at once.
class AppOpenAds : public platform::Behaviour {
 public:
  bool isTest = true;
  platform::ScreenOrientation Orientation = platform::ScreenOrientation::Portrait;
  std::string openAppAdsId = platform::Settings::get().appOpenUnitId;
  std::shared_ptr<platform::AppOpenAd> openAppAd;
  bool isShowingAd = false;

  static AppOpenAds* instance();

  bool IsOpenAppAdAvailable() const { return openAppAd != nullptr; }
  void LoadOpenAppAd();
  void ShowOpenAppAdIfAvailable();

  void HandleAdDidDismissFullScreenContent();
  void HandleAdFailedToPresentFullScreenContent(const platform::AdError& error);
  void HandleAdDidPresentFullScreenContent();
  void HandleAdDidRecordImpression();
  void HandlePaidEvent(const platform::AdValue& value);

  void onCreate() override;
  void onFirstFrame() override;
};
