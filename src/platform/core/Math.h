#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

// World axes: +Y up, forward is -Z, right is +X (right-handed, as GL).
inline constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 kForward{0.0f, 0.0f, -1.0f};
inline constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};

// Heading in degrees, clockwise seen from above, 0 facing -Z. Level files
// and the autopilot speak in headings.
inline glm::quat fromHeading(float degrees) { return glm::angleAxis(glm::radians(-degrees), kUp); }

inline float headingOf(const glm::vec3& direction) { return glm::degrees(std::atan2(direction.x, -direction.z)); }

}  // namespace platform
