#pragma once
#include <glm/glm.hpp>

#include "platform/ui/UiStyle.h"

// The menus' palette, army olive and sand, and their style: flat rounded
// buttons with dark captions, rounded cards. Every menu page uses it, so
// pages built in other files match.
namespace MenuLook {
inline constexpr glm::vec4 kShade{0.0f, 0.0f, 0.0f, 0.6f};
inline constexpr glm::vec4 kPanel{0.20f, 0.24f, 0.16f, 0.96f};
inline constexpr glm::vec4 kButton{0.78f, 0.66f, 0.38f, 1.0f};
inline constexpr glm::vec4 kGreen{0.36f, 0.62f, 0.28f, 1.0f};
inline constexpr glm::vec4 kRed{0.70f, 0.26f, 0.20f, 1.0f};
inline constexpr glm::vec4 kInk{0.12f, 0.10f, 0.06f, 1.0f};
inline constexpr glm::vec4 kGold{1.0f, 0.82f, 0.2f, 1.0f};
inline constexpr glm::vec4 kWhite{1.0f};

platform::UiStyle style();
}  // namespace MenuLook
