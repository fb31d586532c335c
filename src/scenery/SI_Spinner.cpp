#include "scenery/SI_Spinner.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

void SI_Spinner::onFirstFrame() { m_transform = &transform(); }

void SI_Spinner::update() {
  // This frame's step on top of the current pose: the same as adding to the
  // Euler angles for a spin about one axis, and free of their wrap-around.
  const glm::vec3 step = glm::radians(m_spin * platform::Time::deltaTime());
  const glm::quat turn = glm::angleAxis(step.y, glm::vec3(0, 1, 0)) * glm::angleAxis(step.x, glm::vec3(1, 0, 0)) *
                         glm::angleAxis(step.z, glm::vec3(0, 0, 1));
  m_transform->setLocalRotation(m_transform->localRotation() * turn);
}
