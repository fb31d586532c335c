/*
 * Swaps the player's bus to the mud sound on entry, remembers the old sound for the exit, and
 * scales down the bus's horizontal velocity on each trigger-stay call in between. Bodies without
 * the player's tag are left alone.
 */
#include "scenery/MudDrag.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleController.h"

namespace {
constexpr const char* kMud = "rolling-mud";

platform::VehicleController* busOf(platform::Collider& other) {
  platform::RigidBody* body = other.attachedRigidBody();
  if (!body || !body->object().compareTag("Player")) return nullptr;
  return body->object().get<platform::VehicleController>();
}
}  // namespace

void MudDrag::onTriggerEnter(platform::Collider& other) {
  platform::VehicleController* bus = busOf(other);
  // A bus already sounding of mud is skipped, or groundBefore_ would record mud as the sound to
  // restore.
  if (!bus || bus->groundSound == kMud) return;
  groundBefore_ = bus->groundSound;
  bus->groundSound = kMud;
}

void MudDrag::onTriggerExit(platform::Collider& other) {
  platform::VehicleController* bus = busOf(other);
  if (bus && bus->groundSound == kMud && !groundBefore_.empty()) bus->groundSound = groundBefore_;
}

void MudDrag::onTriggerStay(platform::Collider& other) {
  platform::RigidBody* body = other.attachedRigidBody();
  if (!body || body->isKinematic() || !body->object().compareTag("Player")) return;
  glm::vec3 v = body->velocity();
  // Drag 0.6 with a 0.02 s step would keep 0.988 of the speed per call; vertical speed is passed
  // through so falling is not slowed.
  const float keep = 1.0f - drag * platform::Time::fixedDeltaTime;
  body->setVelocity({v.x * keep, v.y, v.z * keep});
}
