/*
 * Fills in the HUD's style from the palette. The two colour hooks are set only with high contrast
 * on, so a caller tests them before calling.
 */
#include "scenes/HudLook.h"

#include "platform/prefs/PlayerOptions.h"

namespace HudLook {

platform::UiStyle style() {
  platform::UiStyle style;
  style.buttonCorner = 14.0f;
  style.buttonBorder = 3.0f;
  style.captionName = "Caption";
  style.captionInset = 4.0f;
  style.frameColour = kBorder;
  if (!platform::PlayerOptions::get()->highContrastHud) return style;
  style.frameColour = kContrastAccent;
  style.boxColour = [](glm::vec4 c) {
    // A fade that starts clear, and the coloured bars and buttons, stay.
    const float light = glm::dot(glm::vec3(c), glm::vec3(0.2126f, 0.7152f, 0.0722f));
    // kPanel, at alpha 0.92 and luminance about 0.12, turns black; kGrey, at about 0.37, stays.
    return c.a > 0.3f && c.a < 1.0f && light < 0.3f ? glm::vec4(0.0f, 0.0f, 0.0f, 1.0f) : c;
  };
  style.textColour = [](glm::vec4 c) { return c == kWhite ? kWhite : kContrastAccent; };
  return style;
}

}  // namespace HudLook
