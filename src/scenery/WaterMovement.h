#pragma once
#include "platform/core/Behaviour.h"

namespace platform {
class MeshRenderer;
}

// Scrolls the water texture sideways with game time.
class WaterMovement : public platform::Behaviour {
 public:
  float scrollSpeed = 0.5f;  // texture widths per second
  platform::MeshRenderer* rend = nullptr;

  void onFirstFrame() override;
  void update() override;
};
