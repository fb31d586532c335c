#pragma once
#include <cstdlib>
#include <string>

#include "platform/render/GraphicsQuality.h"

// SD_QUALITY=low|medium|high picks the graphics quality a windowed bench
// draws at (before its window opens); medium when unset.
inline void chooseBenchQuality() {
  const char* asked = std::getenv("SD_QUALITY");
  const std::string level = asked ? asked : "medium";
  platform::GraphicsQuality::setQuality(level == "low"    ? platform::Quality::Low
                                        : level == "high" ? platform::Quality::High
                                                          : platform::Quality::Medium);
}
