#include "scenes/HudPictures.h"

#include <glm/glm.hpp>
#include <utility>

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
  const platform::UiStyle style = HudLook::style();
  // Boxes, banner places and dialog windows, in the colours the style gives them.
  const auto boxColour = [&style](glm::vec4 c) { return style.boxColour ? style.boxColour(c) : c; };
  for (const glm::vec4 given :
       {glm::vec4(0.0f, 0.0f, 0.0f, 0.55f), glm::vec4(0.0f, 0.0f, 0.0f, 0.5f), glm::vec4(0.0f, 0.0f, 0.0f, 0.7f),
        glm::vec4(0.0f), glm::vec4(0.05f, 0.06f, 0.05f, 0.94f), kGreen, kRed, kBlue, kGrey, kAmber}) {
    const glm::vec4 box = boxColour(given);
    SpriteCache::slicedRoundedRect(style.boxCorner, box, 0.0f, box);
  }
  for (const glm::vec4 framed : {kPanel, glm::vec4(0.2f, 0.7f, 0.25f, 0.9f), kWarning}) {
    SpriteCache::slicedRoundedRect(style.framedBoxCorner, boxColour(framed), style.frameWidth, style.frameColour);
  }
  // The driving HUD's slim boxes, too low to be sliced: the bay distance and the fuel gauge.
  SpriteCache::roundedRect(116, 30, style.boxCorner, boxColour({0.0f, 0.0f, 0.0f, 0.5f}));
  SpriteCache::roundedRect(120, 14, style.boxCorner, boxColour({0.0f, 0.0f, 0.0f, 0.8f}));
  SpriteCache::slicedRoundedRect(10.0f, {0.0f, 0.0f, 0.0f, 0.7f}, 2.0f, kBorder);
  SpriteCache::roundedRect(180, 24, 12.0f, boxColour({0.0f, 0.0f, 0.0f, 0.8f}));
  // Buttons, the hazard button and the steering wheel's spoke.
  for (const glm::vec4 button : {kGreen, kRed, kBlue, kGrey, kAmber}) {
    SpriteCache::slicedRoundedRect(style.buttonCorner, button, style.buttonBorder, darker(button));
  }
  // The driving HUD's small buttons, some too small to be sliced: the
  // indicators, the hazard button, horn, view and radio, and pause.
  for (const auto& [size, colour] : {std::pair{glm::ivec2(34, 32), kGrey}, std::pair{glm::ivec2(26, 32), kGrey},
                                     std::pair{glm::ivec2(62, 32), kBlue}, std::pair{glm::ivec2(54, 32), kGrey},
                                     std::pair{glm::ivec2(58, 32), kGrey}, std::pair{glm::ivec2(44, 44), kGrey}}) {
    SpriteCache::roundedRect(size.x, size.y, style.buttonCorner, colour, style.buttonBorder, darker(colour));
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
  for (const Portrait& look : kPortraits) SpriteCache::portrait(128, look.ground, kSoldierKit, look.skin);
  // The options screen and the Controls page, opened from the pause panel.
  OptionsScreen::preparePictures(style);
  SpriteCache::finishPainting();
}
