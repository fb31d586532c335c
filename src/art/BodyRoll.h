#pragma once
#include "platform/core/Behaviour.h"

namespace platform {
class SceneObject;
}

// Leans the bus's body (not its wheels) out of a corner and a little back
// under acceleration, as the springs would: by the sideways and forward
// acceleration of the rigid body, eased so it settles rather than snaps.
class BodyRoll : public platform::Behaviour {
 public:
  platform::SceneObject* body = nullptr;
  float pivotHeight = 0.6f;  // m: the body turns about the floor
  float rollPerG = 0.09f;    // radians of lean per g sideways
  float pitchPerG = 0.04f;   // radians per g forward
  float maxLean = 0.07f;     // radians
  float response = 6.0f;     // 1/s

  void update() override;

 private:
  float roll_ = 0.0f, pitch_ = 0.0f;
  float lastSpeed_ = 0.0f;
};
