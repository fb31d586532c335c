#include "platform/ui/UiStyle.h"

#include <algorithm>

namespace platform {

float UiStyle::fitCaption(glm::vec2 buttonSize, const std::string& caption) {
  // Bold capitals run up to about 0.85 of the font size wide (G, O, W).
  return std::min(buttonSize.y * 0.42f, (buttonSize.x - 16.0f) / (0.85f * static_cast<float>(caption.size())));
}

}  // namespace platform
