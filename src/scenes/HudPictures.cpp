#include "scenes/HudPictures.h"

#include <glm/glm.hpp>

#include "art/SignalColours.h"
#include "platform/ui/SpriteCache.h"
#include "scenes/HudLook.h"
#include "scenes/OptionsScreen.h"

using platform::SpriteCache;

namespace {
// A button's frame: its own colour, darker.
glm::vec4 darker(glm::vec4 c) { return glm::vec4(glm::vec3(c) * 0.6f, 1.0f); }
}  // namespace

void HudPictures::prepare() {
  using namespace HudLook;
  constexpr glm::vec4 kSoldier{0.33f, 0.40f, 0.24f, 1.0f};
  const platform::UiStyle style = HudLook::style();
  // Boxes, banner places and dialog windows.
  for (const glm::vec4 box :
       {glm::vec4(0.0f, 0.0f, 0.0f, 0.55f), glm::vec4(0.0f, 0.0f, 0.0f, 0.5f), glm::vec4(0.0f, 0.0f, 0.0f, 0.7f),
        glm::vec4(0.0f), glm::vec4(0.05f, 0.06f, 0.05f, 0.94f), kGreen, kRed, kBlue, kGrey, kAmber}) {
    SpriteCache::slicedRoundedRect(style.boxCorner, box, 0.0f, box);
  }
  for (const glm::vec4 framed : {kPanel, glm::vec4(0.2f, 0.7f, 0.25f, 0.9f), kWarning}) {
    SpriteCache::slicedRoundedRect(style.framedBoxCorner, framed, style.frameWidth, style.frameColour);
  }
  SpriteCache::slicedRoundedRect(10.0f, {0.0f, 0.0f, 0.0f, 0.7f}, 2.0f, kBorder);
  SpriteCache::roundedRect(180, 24, 12.0f, {0.0f, 0.0f, 0.0f, 0.8f});
  // Buttons, the hazard button and the steering wheel's spoke.
  for (const glm::vec4 button : {kGreen, kRed, kBlue, kGrey, kAmber}) {
    SpriteCache::slicedRoundedRect(style.buttonCorner, button, style.buttonBorder, darker(button));
  }
  SpriteCache::slicedRoundedRect(6.0f, {0.5f, 0.3f, 0.3f, 0.8f}, 0.0f, {0.5f, 0.3f, 0.3f, 0.8f});
  SpriteCache::slicedRoundedRect(6.0f, kRed, 0.0f, kRed);
  SpriteCache::slicedRoundedRect(8.0f, {0.2f, 0.2f, 0.2f, 0.9f}, 0.0f, {0.2f, 0.2f, 0.2f, 0.9f});
  // The sticks and the wheel.
  SpriteCache::circle(256, {0.0f, 0.0f, 0.0f, 0.35f});
  SpriteCache::circle(128, {0.9f, 0.9f, 0.9f, 0.8f});
  SpriteCache::circle(128, {0.9f, 0.9f, 0.9f, 0.85f});
  SpriteCache::ring(256, 30.0f, {0.12f, 0.12f, 0.12f, 0.9f});
  // Icons.
  SpriteCache::arrow(64, {0.3f, 1.0f, 0.3f, 1.0f});
  SpriteCache::arrow(64, {0.6f, 0.6f, 0.6f, 0.8f});
  SpriteCache::arrow(64, kAmber);
  SpriteCache::arrow(96, kWhite);
  SpriteCache::checkMark(64, {0.3f, 1.0f, 0.35f, 1.0f});
  SpriteCache::fuelPump(48, {SignalColours::current().fuelLow, 1.0f});
  SpriteCache::fuelPump(48, kWhite);
  SpriteCache::star(64, kAmber);
  SpriteCache::coin(64);
  // The ride meter's faces.
  for (const float mood : {1.0f, 0.0f, -1.0f}) SpriteCache::face(96, kFaceSkin, mood);
  // The passengers' portraits.
  for (const glm::vec4 ground : {glm::vec4(0.35f, 0.45f, 0.3f, 1.0f), glm::vec4(0.4f, 0.38f, 0.28f, 1.0f),
                                 glm::vec4(0.3f, 0.38f, 0.45f, 1.0f)}) {
    SpriteCache::portrait(128, ground, kSoldier);
  }
  // The options screen and the Controls page, opened from the pause panel.
  OptionsScreen::preparePictures(style);
  SpriteCache::finishPainting();
}
