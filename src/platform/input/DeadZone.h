#pragma once
#include <cmath>

namespace platform {

// Worn gamepad sticks rest a little off centre; below this they read as centred.
inline constexpr float kStickDeadZone = 0.15f;

inline float applyDeadZone(float value) { return std::abs(value) < kStickDeadZone ? 0.0f : value; }

}  // namespace platform
