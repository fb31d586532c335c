#pragma once
#include <memory>
#include <string>

#include "platform/ads/AdService.h"

namespace platform {

// The service for --ads: "none" (nothing shows), "all" (every advert ready)
// or "flaky" (adverts at random not ready). Also sets the app-open SDK's
// fill to match. An unknown mode is logged and gives null.
std::unique_ptr<AdService> makeAdService(const std::string& mode);

}  // namespace platform
