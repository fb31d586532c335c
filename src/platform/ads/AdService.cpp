/*
 * Owns the run's one advert service, starting with NoAdService so that current() works before
 * install(); installing another destroys the previous one, ending references to it.
 */
#include "platform/ads/AdService.h"

namespace platform {
namespace {
std::unique_ptr<AdService>& installed() {
  static std::unique_ptr<AdService> service = std::make_unique<NoAdService>();
  return service;
}
}  // namespace

AdService& AdService::current() { return *installed(); }
void AdService::install(std::unique_ptr<AdService> service) { installed() = std::move(service); }

}  // namespace platform
