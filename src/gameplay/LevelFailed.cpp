/*
 * Turns physics contacts with this zone into a failed level: both callbacks filter the touching
 * object by its tag, then share one helper that records the reason and raises the outcome.
 */
#include "gameplay/LevelFailed.h"

#include "gameplay/LevelControlling.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace {
bool failsOnContact(const platform::SceneObject& object) {
  return object.compareTag("Player") || object.compareTag("Items");
}

void fail() {
  LevelControlling* level = LevelControlling::Instance();
  level->recordFailure(FailureReason::Obstacle);
  level->LevelFailed();
}
}  // namespace

void LevelFailed::onTriggerEnter(platform::Collider& other) {
  // The bus's colliders may sit on child parts; the tag is on the body's object.
  const platform::RigidBody* body = other.attachedRigidBody();
  if (failsOnContact(other.object()) || (body && failsOnContact(body->object()))) fail();
}

// Solid contacts react to "Items" alone; the "Player" tag counts only through the trigger callback
// above.
void LevelFailed::onCollisionEnter(platform::Collision& collision) {
  if (collision.object && collision.object->compareTag("Items")) fail();
}
