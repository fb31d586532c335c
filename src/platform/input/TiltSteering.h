#pragma once
#include "platform/core/Behaviour.h"
#include "platform/input/DriveControl.h"

namespace platform {

// The tilt steering mode: leaning the device like a wheel steers, full lock
// at `fullTilt` degrees. The keys steer in every mode, so a desktop without
// a tilt sensor still drives.
class TiltSteering : public Behaviour, public DriveControl {
 public:
  float fullTilt = 30.0f;

  void addTo(DriveInput& drive) const override;
  void onEnable() override { listen(true); }
  void onDisable() override { listen(false); }
};

}  // namespace platform
