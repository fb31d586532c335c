#pragma once
#include "platform/core/Behaviour.h"

// A failure zone: the bus, or an item, touching it fails the level, as often
// as it happens.
class LevelFailed : public platform::Behaviour {
 public:
  void onTriggerEnter(platform::Collider& other) override;
  void onCollisionEnter(platform::Collision& collision) override;
};
