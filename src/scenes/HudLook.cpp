/*
 * Sets the HUD's button, caption and frame look; other UiStyle fields keep their defaults.
 */
#include "scenes/HudLook.h"

namespace HudLook {

platform::UiStyle style() {
  platform::UiStyle style;
  style.buttonCorner = 14.0f;
  style.buttonBorder = 3.0f;
  style.captionName = "Caption";
  style.captionInset = 4.0f;
  style.frameColour = kBorder;
  return style;
}

}  // namespace HudLook
