#pragma once
#include "platform/core/Behaviour.h"

namespace platform {
class Transform;
}

// Spins a rotor or a wheel about one local axis. The X-axis rotor ramps its
// speed up to 10000 degrees per second, or down past 0 while IsSlowing.
class HeliFanRotation : public platform::Behaviour {
 public:
  enum class Axis { X = 0, Y = 1, Z = 2 };

  platform::Transform* Body = nullptr;
  float Speed = 10000.0f;  // degrees per second
  float rot = 0.0f;        // degrees
  bool IsSlowing = false;
  Axis HeliAxisToRotate = Axis::X;

  void onFirstFrame() override;
  void update() override;
};
