#pragma once
#include <glm/glm.hpp>

#include "platform/ui/UiStyle.h"

// The gameplay HUD's palette and style: painted panels with a brass frame,
// bordered buttons with white captions that fit on one line.
namespace HudLook {
inline constexpr glm::vec4 kWhite{1.0f};
inline constexpr glm::vec4 kPanel{0.10f, 0.13f, 0.10f, 0.92f};
inline constexpr glm::vec4 kBorder{0.80f, 0.70f, 0.35f, 1.0f};
inline constexpr glm::vec4 kGreen{0.26f, 0.62f, 0.26f, 1.0f};
inline constexpr glm::vec4 kRed{0.78f, 0.22f, 0.18f, 1.0f};
inline constexpr glm::vec4 kBlue{0.22f, 0.45f, 0.75f, 1.0f};
inline constexpr glm::vec4 kGrey{0.35f, 0.38f, 0.36f, 0.95f};
inline constexpr glm::vec4 kAmber{1.0f, 0.72f, 0.12f, 1.0f};
inline constexpr glm::vec4 kWarning{0.75f, 0.1f, 0.08f, 0.9f};  // the wrong-way mark
inline constexpr glm::vec4 kFaceSkin{0.98f, 0.8f, 0.3f, 1.0f};  // the ride meter's faces
// The passenger list's portraits: each soldier's face and the ground behind
// it, pale enough that the olive helmet and shoulders stand out.
struct Portrait {
  glm::vec4 ground, skin;
};
inline constexpr Portrait kPortraits[] = {{{0.62f, 0.74f, 0.86f, 1.0f}, {0.87f, 0.68f, 0.53f, 1.0f}},
                                          {{0.86f, 0.78f, 0.56f, 1.0f}, {0.58f, 0.41f, 0.29f, 1.0f}},
                                          {{0.66f, 0.80f, 0.60f, 1.0f}, {0.76f, 0.56f, 0.40f, 1.0f}}};
inline constexpr glm::vec4 kSoldierKit{0.33f, 0.40f, 0.24f, 1.0f};

inline constexpr glm::vec4 kContrastAccent{1.0f, 0.9f, 0.2f, 1.0f};  // labels and frames, high contrast

// With the options' high-contrast HUD: see-through dark panels drawn opaque
// black, frames and coloured text yellow, the rest of the text white.
platform::UiStyle style();
}  // namespace HudLook
