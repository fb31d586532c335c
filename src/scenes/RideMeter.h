#pragma once
#include <memory>

#include "platform/core/Behaviour.h"

namespace platform {
class AudioSource;
class Image;
class Sprite;
class Text;
}  // namespace platform

// The HUD's comfort meter: while passengers ride, a face and the score of
// the stop under way. Each fault they feel pulls a face for a moment with a
// short grumble, never while the bus is held in a bay (the bay has its own sounds).
class RideMeter : public platform::Behaviour {
 public:
  static constexpr float kFrownFor = 2.5f;  // seconds a fault's face stays

  platform::SceneObject* meter = nullptr;  // shown while passengers ride
  platform::Image* face = nullptr;
  platform::Image* bar = nullptr;
  platform::Text* scoreText = nullptr;
  platform::AudioSource* grumble = nullptr;
  std::shared_ptr<const platform::Sprite> happy, plain, unhappy;

  void update() override;

 private:
  int faultsSeen_ = 0;
  float frownLeft_ = 0.0f;
};
