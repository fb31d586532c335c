#pragma once
#include "platform/core/Behaviour.h"

namespace platform {
class VehicleController;
}

// The dashboard's indicator and hazard buttons of the bus it sits on: each
// click switches the vehicle's indicator state, the HUD lamps and the ticking.
class IndicatorController : public platform::Behaviour {
 public:
  void LeftIndicatorBtn();
  void RightIndicatorBtn();
  void HazardBtn();

  // Takes over the vehicle controller's three dashboard buttons.
  void onCreate() override;

 private:
  platform::VehicleController* drivenVehicle() const;
};
