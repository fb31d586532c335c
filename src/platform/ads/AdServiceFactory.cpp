/*
 * Turns a mode word into an advert service and sets the AppOpenAdSdk fill to match, so both follow
 * one setting. Matching is exact: "All" is logged as unknown and returns null, leaving the fill
 * unchanged. Callers must check for null before AdService::install(), since current() dereferences
 * what is installed.
 */
#include "platform/ads/AdServiceFactory.h"

#include "platform/ads/AppOpenAdSdk.h"
#include "platform/ads/LocalAdService.h"
#include "platform/core/Log.h"

namespace platform {

std::unique_ptr<AdService> makeAdService(const std::string& mode) {
  if (mode == "none") {
    AppOpenAdSdk::setFill(AppOpenAdSdk::Fill::None);
    return std::make_unique<NoAdService>();
  }
  if (mode == "all") {
    AppOpenAdSdk::setFill(AppOpenAdSdk::Fill::All);
    return std::make_unique<LocalAdService>(LocalAdService::Mode::All);
  }
  if (mode == "flaky") {
    AppOpenAdSdk::setFill(AppOpenAdSdk::Fill::Flaky);
    return std::make_unique<LocalAdService>(LocalAdService::Mode::Flaky);
  }
  Log::line("Unknown advert mode '" + mode + "' (use none, all or flaky)");
  return nullptr;
}

}  // namespace platform
