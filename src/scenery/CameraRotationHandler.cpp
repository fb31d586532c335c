/*
 * Moves the pivot part of the way to the target's rotation, then turns the target by the drag or
 * the idle spin, so the pivot chases where the target stood before this frame's input. cameraSpeed
 * sets both the chase and the idle rate.
 */
#include "scenery/CameraRotationHandler.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Input.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace {
constexpr float kPixelsPerDegree = 5.0f;
}

void CameraRotationHandler::update() {
  const float dt = platform::Time::deltaTime();
  // Capped at 1 so a long frame lands on the target instead of overshooting; speed 5 at 0.02 s
  // covers a tenth of the way.
  const float follow = std::clamp(cameraSpeed * dt, 0.0f, 1.0f);
  cameraParentPivot->setRotation(glm::slerp(cameraParentPivot->rotation(), targetObject->rotation(), follow));

  const auto& pointers = platform::Input::pointers();
  const platform::Pointer* primary = pointers.empty() ? nullptr : &pointers.front();
  // The press only records the position; turning here would jump by the distance from the last
  // drag's end.
  if (primary && primary->pressedThisFrame) {
    prevPos = glm::vec3(primary->position, 0.0f);
  } else if (primary && primary->down) {
    turnTarget((primary->position.x - prevPos.x) / kPixelsPerDegree);
    prevPos = glm::vec3(primary->position, 0.0f);
  } else {
    turnTarget(cameraSpeed * dt);
  }
}

// Positive degrees turn clockwise seen from above, as headings do.
void CameraRotationHandler::turnTarget(float degrees) {
  targetObject->setLocalRotation(targetObject->localRotation() * glm::angleAxis(glm::radians(-degrees), platform::kUp));
}

platform::SceneReferences CameraRotationHandler::references() const {
  return platform::SceneReferences("CameraRotationHandler")
      .add("cameraParentPivot", cameraParentPivot)
      .add("targetObject", targetObject);
}
