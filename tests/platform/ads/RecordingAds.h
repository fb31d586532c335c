#pragma once
// Shared by the menu and gameplay fixtures.
#include <utility>
#include <vector>

#include "platform/ads/AdService.h"

// Remembers what the game asked of the advertising service and closes a
// rewarded video when the test says.
class RecordingAds : public platform::AdService {
 public:
  std::vector<platform::BannerPosition> banners;
  std::vector<int> interstitials;
  RewardCallback pendingReward;
  bool available = true;
  int rewardedShown = 0;

  void initialize() override {}
  void showBanner(platform::BannerPosition position, platform::BannerType) override { banners.push_back(position); }
  void hideBanner() override {}
  void showInterstitial(int advertiser) override { interstitials.push_back(advertiser); }
  bool isRewardVideoAvailable() override { return available; }
  void showRewardedVideo(RewardCallback callback) override {
    ++rewardedShown;
    pendingReward = std::move(callback);
  }
  // Closes the pending video as the service would.
  void closeVideo(bool completed) {
    auto callback = std::move(pendingReward);
    pendingReward = nullptr;
    if (callback) callback(completed, "House");
  }
};
