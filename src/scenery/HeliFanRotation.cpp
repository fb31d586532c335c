#include "scenery/HeliFanRotation.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace {
constexpr float kRamp = 5000.0f;  // degrees per second, per second
constexpr float kTopSpeed = 10000.0f;

glm::vec3 unitAxis(HeliFanRotation::Axis axis) {
  glm::vec3 v(0.0f);
  v[static_cast<int>(axis)] = 1.0f;
  return v;
}
}  // namespace

void HeliFanRotation::onFirstFrame() {
  Body = &transform();
  rot = glm::degrees(glm::eulerAngles(Body->localRotation())[static_cast<int>(HeliAxisToRotate)]);
}

void HeliFanRotation::update() {
  const float dt = platform::Time::deltaTime();
  // Kept within one turn: the angle drawn is the same, and a rotor left
  // spinning for hours keeps its float precision.
  rot = std::fmod(rot + dt * Speed, 360.0f);
  if (HeliAxisToRotate == Axis::X) {
    if (IsSlowing && Speed >= 0.0f) {
      Speed -= kRamp * dt;
    } else if (!IsSlowing && Speed <= kTopSpeed) {
      Speed += kRamp * dt;
    }
  }
  Body->setLocalRotation(glm::angleAxis(glm::radians(rot), unitAxis(HeliAxisToRotate)));
}
