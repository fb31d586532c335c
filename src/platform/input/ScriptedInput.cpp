/*
 * Keeps one scripted stick and one scripted drive in file-wide state, made finite and limited on
 * the way in, so readers can use them as they are.
 */
#include "platform/input/ScriptedInput.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {
glm::vec2 heldStick{0.0f};
// Optional, so that a scripted drive of all zeros still differs from none set.
std::optional<DriveInput> heldDrive;

// NaN from a broken script line must not reach the physics.
float finite(float v) { return std::isfinite(v) ? v : 0.0f; }
}  // namespace

void ScriptedInput::setStick(float x, float y) {
  glm::vec2 v(finite(x), finite(y));
  const float length = glm::length(v);
  // (3, 4) has length 5 and is stored as (0.6, 0.8): same direction, length 1.
  heldStick = length > 1.0f ? v / length : v;
}

void ScriptedInput::setDrive(float throttle, float steer, float brake) {
  DriveInput d;
  d.throttle = std::clamp(finite(throttle), 0.0f, 1.0f);
  d.steer = std::clamp(finite(steer), -1.0f, 1.0f);
  d.brake = std::clamp(finite(brake), 0.0f, 1.0f);
  heldDrive = d;
}

void ScriptedInput::clear() {
  heldStick = glm::vec2(0.0f);
  heldDrive.reset();
}

glm::vec2 ScriptedInput::stick() { return heldStick; }
std::optional<DriveInput> ScriptedInput::drive() { return heldDrive; }

}  // namespace platform
