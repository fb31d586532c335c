/*
 * Holds at most one loaded advert and takes it through load, show and drop. The first frame
 * schedules a load for one second later; the load's callback stores the advert, and a later show
 * hooks the handlers onto it before presenting it. Closing the advert or failing to present it
 * drops it and starts the next load. Callbacks reach the object through a Ref that they test
 * first, as it may be gone by then.
 */
#include "ads/AppOpenAds.h"

#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"

using platform::Log;
using Single = platform::SingleInstance<AppOpenAds>;

AppOpenAds* AppOpenAds::instance() { return Single::registered(); }

void AppOpenAds::onCreate() { Single::claimLast(*this); }

void AppOpenAds::onFirstFrame() {
  // While isTest is set, which is the default, the id taken from the settings is not used.
  if (isTest) openAppAdsId = platform::AppOpenAdSdk::kTestUnitId;
  invoke([this] { LoadOpenAppAd(); }, 1.0f);
}

void AppOpenAds::LoadOpenAppAd() {
  const platform::AdRequest request;
  platform::Ref<AppOpenAds> self(*this);
  platform::AppOpenAdSdk::load(openAppAdsId, Orientation, request,
                               [self](std::shared_ptr<platform::AppOpenAd> ad, const platform::AdError* error) {
                                 if (!self) return;  // the menu went while the load ran
                                 if (error) {
                                   Log::line("Failed to load the ad. (reason: {})", error->message);
                                   return;
                                 }
                                 self->openAppAd = std::move(ad);
                               });
}

void AppOpenAds::ShowOpenAppAdIfAvailable() {
  // isShowingAd turns true only when the advert reports that it was presented, not when show is
  // called.
  if (!openAppAd || isShowingAd) return;
  platform::Ref<AppOpenAds> self(*this);
  // The handlers live in the advert's own lists, so a newly loaded advert starts without them and
  // needs them added here.
  openAppAd->onAdDidDismissFullScreenContent.push_back([self] {
    if (self) self->HandleAdDidDismissFullScreenContent();
  });
  openAppAd->onAdFailedToPresentFullScreenContent.push_back([self](const platform::AdError& error) {
    if (self) self->HandleAdFailedToPresentFullScreenContent(error);
  });
  openAppAd->onAdDidPresentFullScreenContent.push_back([self] {
    if (self) self->HandleAdDidPresentFullScreenContent();
  });
  openAppAd->onAdDidRecordImpression.push_back([self] {
    if (self) self->HandleAdDidRecordImpression();
  });
  openAppAd->onPaidEvent.push_back([self](const platform::AdValue& value) {
    if (self) self->HandlePaidEvent(value);
  });
  // Held for the call: a handler may drop the stored advert while it shows.
  const std::shared_ptr<platform::AppOpenAd> ad = openAppAd;
  ad->show();
}

void AppOpenAds::HandleAdDidDismissFullScreenContent() {
  Log::line("Closed app open ad");
  // Dropped before the new load starts, so IsOpenAppAdAvailable is false until a fresh advert
  // arrives.
  openAppAd.reset();
  isShowingAd = false;
  LoadOpenAppAd();
}

void AppOpenAds::HandleAdFailedToPresentFullScreenContent(const platform::AdError& error) {
  Log::line("Failed to present the ad (reason: {})", error.message);
  openAppAd.reset();
  LoadOpenAppAd();
}

void AppOpenAds::HandleAdDidPresentFullScreenContent() {
  Log::line("Displayed app open ad");
  isShowingAd = true;
}

void AppOpenAds::HandleAdDidRecordImpression() { Log::line("Recorded ad impression"); }

void AppOpenAds::HandlePaidEvent(const platform::AdValue& value) {
  Log::line("Received paid event. (currency: {}, value: {}", value.currencyCode, value.value);
}
