#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace platform {

enum class ScreenOrientation { Portrait, Landscape };

struct AdRequest {};  // default options: nothing to set
struct AdError {
  std::string message;
};
struct AdValue {
  std::string currencyCode;
  std::int64_t value = 0;  // micros of the currency
};

// One loaded app-open advert. Each event calls every handler subscribed to
// it, in the order subscribed, on the main thread. An advert shows once.
class AppOpenAd {
 public:
  std::vector<std::function<void()>> onAdDidDismissFullScreenContent;
  std::vector<std::function<void(const AdError&)>> onAdFailedToPresentFullScreenContent;
  std::vector<std::function<void()>> onAdDidPresentFullScreenContent;
  std::vector<std::function<void()>> onAdDidRecordImpression;
  std::vector<std::function<void(const AdValue&)>> onPaidEvent;

  const std::string& unitId() const { return unitId_; }
  void show();

 private:
  friend class AppOpenAdSdk;
  std::string unitId_;
  bool shown_ = false;
};

// The mobile-ads SDK's app-open adverts, served locally: a load completes a
// short while later (unscaled time) with an advert or a load error, and the
// advert shows as a full-screen overlay with a close button.
class AppOpenAdSdk : public EngineSystem {
 public:
  enum class Fill { None, All, Flaky };
  using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd> ad, const AdError* error)>;

  // The SDK's published test unit for app-open adverts.
  static constexpr const char* kTestUnitId = "test/app-open";
  static constexpr float kLoadTime = 0.5f;  // seconds from request to completion

  // The answer comes in a later frame, exactly once.
  static void load(const std::string& unitId, ScreenOrientation orientation, const AdRequest& request,
                   LoadCallback completion);
  // Whether loads find an advert; set with the advertising service's mode.
  static void setFill(Fill fill);
  static Fill fill();

  void beginFrame() override;

 private:
  struct Pending {
    std::string unitId;
    double at;
    LoadCallback completion;
  };
  std::vector<Pending> pending_;
};

}  // namespace platform
