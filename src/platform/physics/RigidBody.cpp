/*
 * Forwards a body's calls to its Bullet counterpart, which the physics world owns and hands over
 * as an untyped pointer. Enabling registers with the world; velocities and forces go straight to
 * Bullet, while kinematic state, constraints and move targets are only stored here for the next
 * step.
 */
#include "platform/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

namespace {
btRigidBody* rigid(void* body) { return static_cast<btRigidBody*>(body); }
glm::vec3 gl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btVector3 bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
}  // namespace

void RigidBody::onEnable() { Engine::get().service<PhysicsWorld>().add(*this); }

void RigidBody::onDisable() {
  if (world_) world_->remove(*this);
}

void RigidBody::onDestroy() {
  if (world_) world_->destroyBody(*this);
}

// Both take effect at the next step, where the world compares them with what it built.
void RigidBody::setKinematic(bool kinematic) { kinematic_ = kinematic; }
// The mask drops unknown bits: 72 (64 + 8) is stored as 8, FreezeRotationX.
void RigidBody::setConstraints(unsigned constraints) { constraints_ = constraints & FreezeAll; }

glm::vec3 RigidBody::velocity() const {
  return body_ && !kinematic_ ? gl(rigid(body_)->getLinearVelocity()) : glm::vec3(0.0f);
}

void RigidBody::setVelocity(glm::vec3 velocity) {
  // The factor multiplies per axis, so (1, 0, 1) turns a velocity of (3, 2, 1) into (3, 0, 1).
  // Before a Bullet body exists the value is dropped, not kept.
  if (body_) rigid(body_)->setLinearVelocity(bt(velocity) * rigid(body_)->getLinearFactor());
}

glm::vec3 RigidBody::angularVelocity() const {
  return body_ && !kinematic_ ? gl(rigid(body_)->getAngularVelocity()) : glm::vec3(0.0f);
}

void RigidBody::setAngularVelocity(glm::vec3 velocity) {
  if (body_) rigid(body_)->setAngularVelocity(bt(velocity) * rigid(body_)->getAngularFactor());
}

void RigidBody::addForce(glm::vec3 force) {
  if (body_ && !kinematic_) rigid(body_)->applyCentralForce(bt(force));
}

void RigidBody::movePosition(glm::vec3 position) {
  movePosition_ = position;
  hasMove_ = true;
}

void RigidBody::moveRotation(glm::quat rotation) {
  moveRotation_ = glm::normalize(rotation);
  hasTurn_ = true;
}

void RigidBody::syncFromTransform() {
  // Pending targets go first, so an older move cannot override the pose being taken.
  hasMove_ = hasTurn_ = false;
  if (world_) world_->bodyChanged(*this);
}

}  // namespace platform
