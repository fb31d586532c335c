/*
 * Gives menu pages shared corners and captions; controls taller than 70 units get size 30 text,
 * others 24.
 */
#include "scenes/MenuLook.h"

#include <string>

namespace MenuLook {

platform::UiStyle style() {
  platform::UiStyle style;
  style.rectCorner = 10.0f;
  style.buttonCorner = 12.0f;
  style.captionColour = kInk;
  style.captionOutline = false;
  style.captionFontSize = [](glm::vec2 size, const std::string&) { return size.y > 70.0f ? 30.0f : 24.0f; };
  return style;
}

}  // namespace MenuLook
