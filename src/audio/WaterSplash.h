#pragma once
#include "platform/core/Behaviour.h"

namespace platform {
class AudioSource;
class Collider;
}  // namespace platform

// The splash of the player's bus going into this water.
class WaterSplash : public platform::Behaviour {
 public:
  platform::AudioSource* splash = nullptr;

  void onTriggerEnter(platform::Collider& other) override;
};
