#include "scenery/MudDrag.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

void MudDrag::onTriggerStay(platform::Collider& other) {
  platform::RigidBody* body = other.attachedRigidBody();
  if (!body || body->isKinematic() || !body->object().compareTag("Player")) return;
  glm::vec3 v = body->velocity();
  const float keep = 1.0f - drag * platform::Time::fixedDeltaTime;
  body->setVelocity({v.x * keep, v.y, v.z * keep});
}
