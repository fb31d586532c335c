/*
 * Stands in for an app-open advert network by answering load requests locally and showing the
 * game's own advert. load only queues a request; beginFrame answers it once its time has come,
 * with either an advert or an error. The advert is then put on screen by show, through AdOverlay,
 * and its handlers are told as it opens and closes. The fill setting is shared by all loads and
 * read when a load is answered, not when it is asked for.
 */
#include "platform/ads/AppOpenAdSdk.h"

#include "platform/ads/AdOverlay.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Catalogue.h"

namespace platform {
namespace {
AppOpenAdSdk::Fill& fillMode() {
  static AppOpenAdSdk::Fill fill = AppOpenAdSdk::Fill::All;
  return fill;
}

template <class... Args, class Handlers>
void fire(const Handlers& handlers, const Args&... args) {
  const auto copy = handlers;  // a handler may subscribe or drop the advert
  for (const auto& handler : copy) handler(args...);
}
}  // namespace

void AppOpenAdSdk::setFill(Fill fill) { fillMode() = fill; }
AppOpenAdSdk::Fill AppOpenAdSdk::fill() { return fillMode(); }

void AppOpenAdSdk::load(const std::string& unitId, ScreenOrientation, const AdRequest&, LoadCallback completion) {
  auto& sdk = Engine::get().service<AppOpenAdSdk>();
  sdk.pending_.push_back({unitId, Time::unscaledTime() + kLoadTime, std::move(completion)});
}

void AppOpenAdSdk::beginFrame() {
  // Due loads are taken out of pending_ before any completion runs, because a completion may call
  // load again and grow the list during the walk.
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    // The tiny margin lets a load through when rounding leaves the clock just short of its time.
    if (Time::unscaledTime() + 1e-9 >= it->at) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& load : due) {
    AdError error;
    if (load.unitId.empty()) {
      error.message = "Invalid ad unit id.";
    } else if (fill() == Fill::None || (fill() == Fill::Flaky && Random::range(0, 2) == 0)) {
      error.message = "No fill.";
    }
    // An empty message means success, so a completion gets either an advert or an error, never
    // both.
    if (!error.message.empty()) {
      load.completion(nullptr, &error);
      continue;
    }
    auto ad = std::make_shared<AppOpenAd>();
    ad->unitId_ = load.unitId;
    load.completion(std::move(ad), nullptr);
  }
}

void AppOpenAd::show() {
  // An advert shows once; a refusal because another is on screen leaves shown_ false, so this one
  // can be tried again.
  if (shown_ || AdOverlay::current()) {
    fire(onAdFailedToPresentFullScreenContent,
         AdError{shown_ ? "The ad has already been shown." : "Another full-screen ad is showing."});
    return;
  }
  shown_ = true;
  // The handlers keep the advert alive while it is on screen.
  auto dismissed = onAdDidDismissFullScreenContent;
  // A first launch has nobody to welcome back.
  const std::string title =
      PreferenceStore::startedEmpty() ? tr("Your bus is waiting, soldier") : tr("Welcome back to Shuttle Duty");
  AdOverlay::open(AdOverlay::Kind::Interstitial, tr("Advert for Shuttle Duty, the game you are playing"), title,
                  [dismissed](bool) { fire(dismissed); });
  // These three fire at once, in this order, while the dismissed handlers wait for the overlay to
  // close. That list was copied before opening, so a handler added later isn't called.
  fire(onAdDidPresentFullScreenContent);
  fire(onAdDidRecordImpression);
  fire(onPaidEvent, AdValue{"USD", Random::range(1000, 5000)});
}

}  // namespace platform
