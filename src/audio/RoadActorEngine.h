#pragma once
#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"

namespace platform {
class AudioSource;
}

// A road actor's engine, heard from where the car is: idling at a stop,
// revving with its speed. Silent while the sound setting is off, like the
// bus's own sounds.
class RoadActorEngine : public platform::Behaviour {
 public:
  platform::AudioSource* engine = nullptr;

  void onFirstFrame() override;
  void update() override;

 private:
  bool heard_ = false;  // the sound setting, read once: it is changed only in the menu
  glm::vec3 last_{0.0f};
  float speed_ = -1.0f;  // m/s, smoothed; < 0 until the first frame
};
