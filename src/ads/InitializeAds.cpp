/*
 * Has the current advertising service initialise when this behaviour is created.
 */
#include "ads/InitializeAds.h"

#include "platform/ads/AdService.h"

void InitializeAds::onCreate() { platform::AdService::current().initialize(); }
