#pragma once
#include "platform/core/Behaviour.h"

// Scrolls the main texture of the object's renderer at X and Y per second.
class WaterTexture : public platform::Behaviour {
 public:
  float X = 0.0f;
  float Y = 0.0f;

  void onFirstFrame() override;
  void update() override;
};
