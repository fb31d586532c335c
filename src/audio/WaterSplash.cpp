/*
 * Plays the splash when the entering collider or the body it is attached to is tagged Player, so
 * an untagged part of the bus counts.
 */
#include "audio/WaterSplash.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

void WaterSplash::onTriggerEnter(platform::Collider& other) {
  const platform::RigidBody* body = other.attachedRigidBody();
  const bool bus = other.object().compareTag("Player") || (body && body->object().compareTag("Player"));
  if (bus && splash) splash->play();
}
