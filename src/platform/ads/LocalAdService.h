#pragma once
#include <string>
#include <vector>

#include "platform/ads/AdService.h"
#include "platform/core/Ref.h"

namespace platform {

class SceneObject;

// The desktop's advertising service: shows its own adverts on screen, so the
// flows around them can be played and scripted. Its adverts are house
// content, the cards of the maker's other games. In "flaky" mode adverts are
// sometimes not ready, the way a real network runs dry.
class LocalAdService : public AdService {
 public:
  enum class Mode { All, Flaky };

  // The service's advertisers, by number (the game asks for 0, 4 and 6).
  static const std::vector<std::string>& advertisers();
  // The maker's other games, shown as house cards.
  static const std::vector<std::string>& houseGames();

  explicit LocalAdService(Mode mode) : mode_(mode) {}

  void initialize() override;
  void showBanner(BannerPosition position, BannerType type) override;
  void hideBanner() override;
  void showInterstitial(int advertiser) override;
  bool isRewardVideoAvailable() override;
  void showRewardedVideo(RewardCallback callback) override;

  // The banner on screen, if any ("AdBanner").
  SceneObject* banner() const { return banner_.get(); }

 private:
  bool ready();
  std::string houseCard();

  Mode mode_;
  bool initialized_ = false;
  bool rewardedReady_ = false;  // the answer of the last availability check
  Ref<SceneObject> banner_;
};

}  // namespace platform
