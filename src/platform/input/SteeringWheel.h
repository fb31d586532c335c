#pragma once
#include "platform/input/DriveControl.h"
#include "platform/input/PointerCapture.h"
#include "platform/ui/Image.h"

namespace platform {

// The steering wheel mode: the wheel image turns as a finger that began on
// it drags around its centre (clockwise steers right), up to `maxAngle`
// either way for full lock, and turns back to the centre once let go.
class SteeringWheel : public Image, public DriveControl {
 public:
  SteeringWheel() { blocksPointer = true; }

  float maxAngle = 180.0f;     // wheel degrees at full lock
  float returnSpeed = 540.0f;  // degrees per second back to the centre

  float angle() const { return angle_; }

  void addTo(DriveInput& drive) const override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  PointerCapture capture_;
  float angle_ = 0.0f;
  bool grabbed_ = false;  // the finger's bearing below is known
  float bearing_ = 0.0f;  // the finger's bearing around the centre last frame, degrees
};

}  // namespace platform
