#pragma once
#include "platform/core/Behaviour.h"

namespace platform {
class SceneObject;
}

// Switches a bus's glowing lamps by what the bus is doing: brake lights
// while the brake pedal is down, reverse lights in reverse, the indicators
// blinking by the vehicle's indicator state, and head and tail lights at
// night. A bus without a vehicle controller (the showroom's) shows only the
// night lights.
class BusLamps : public platform::Behaviour {
 public:
  platform::SceneObject* headLights = nullptr;
  platform::SceneObject* brakeLights = nullptr;
  platform::SceneObject* reverseLights = nullptr;
  platform::SceneObject* leftIndicator = nullptr;
  platform::SceneObject* rightIndicator = nullptr;

  static constexpr double kBlinkPeriod = 0.8;  // s, on for the first half

  void update() override;
};
