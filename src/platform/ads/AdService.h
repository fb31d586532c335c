#pragma once
#include <functional>
#include <memory>
#include <string>

namespace platform {

enum class BannerPosition { TopRight, topLeftRect };
enum class BannerType { Banner };

// The advertising service the game talks to. The desktop build has local
// services; a phone build can put a real network behind the same calls.
// Requests that cannot be served are dropped.
class AdService {
 public:
  using RewardCallback = std::function<void(bool completed, std::string advertiser)>;
  virtual ~AdService() = default;

  virtual void initialize() = 0;
  virtual void showBanner(BannerPosition position, BannerType type) = 0;
  virtual void hideBanner() = 0;
  virtual void showInterstitial(int advertiser) = 0;
  virtual bool isRewardVideoAvailable() = 0;
  // Whether a rewarded video may be there to show, without asking for one
  // (asking may load one): what an offer of one looks at every frame.
  virtual bool mayHaveVideo() const { return true; }
  // The callback runs once, on the main thread, when the video closes.
  virtual void showRewardedVideo(RewardCallback callback) = 0;

  // The service of this run (set at start-up; "none" until then).
  static AdService& current();
  static void install(std::unique_ptr<AdService> service);
};

// Has nothing to show: no banner, no interstitial, no rewarded video.
class NoAdService : public AdService {
 public:
  void initialize() override {}
  void showBanner(BannerPosition, BannerType) override {}
  void hideBanner() override {}
  void showInterstitial(int) override {}
  bool isRewardVideoAvailable() override { return false; }
  bool mayHaveVideo() const override { return false; }
  void showRewardedVideo(RewardCallback) override {}
};

}  // namespace platform
