/*
 * Limits an image's fill amount and works out which rectangle and matching UVs a straight fill
 * leaves showing.
 */
#include "platform/ui/Image.h"

#include <algorithm>

namespace platform {

void Image::setFillAmount(float amount) {
  // NaN reads as empty rather than poisoning the painter.
  fillAmount_ = amount >= 0.0f ? std::min(amount, 1.0f) : 0.0f;
}

Image::Visible Image::visiblePart() const {
  Visible v{canvasRect(), {0.0f, 0.0f, 1.0f, 1.0f}};
  const float f = fillAmount_;
  if (fillMethod == Fill::Horizontal) {
    v.rect.z *= f;
    v.uv.z = f;
  } else if (fillMethod == Fill::Vertical) {
    // At height 100 and fill 0.25, the top moves down 75 and v0 becomes 0.75.
    const float shown = v.rect.w * f;
    v.rect.y += v.rect.w - shown;
    v.rect.w = shown;
    v.uv.y = 1.0f - f;
  }
  return v;
}

}  // namespace platform
