#pragma once
#include "platform/core/Behaviour.h"

namespace platform {
class Text;
class VehicleController;
}  // namespace platform

// The dashboard's speedometer and gear letter for the selected bus.
class SpeedReadout : public platform::Behaviour {
 public:
  platform::Text* speedText = nullptr;
  platform::Text* gearText = nullptr;
  platform::VehicleController* vehicle = nullptr;

  void update() override;
};
