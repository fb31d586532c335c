/*
 * Joins a collider to the physics world when it is enabled, and passes refresh and leave requests
 * on through a world pointer that is null while it is outside.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace platform {

RigidBody* Collider::attachedRigidBody() const { return object().getInParent<RigidBody>(); }

void Collider::refresh() {
  if (world_) world_->refresh(*this);
}

void Collider::onEnable() { Engine::get().service<PhysicsWorld>().add(*this); }

void Collider::onDisable() {
  if (world_) world_->remove(*this);
}

}  // namespace platform
