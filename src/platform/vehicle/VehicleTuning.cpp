#include "platform/vehicle/VehicleTuning.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Each bar moves one feel between a sluggish and a lively bus; the ranges
// keep every bus drivable and a full bar clearly better than an empty one.
VehicleTuning VehicleTuning::fromBars(float speed, float acceleration, float braking, float handling, float grip,
                                      float mass) {
  auto bar = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
  VehicleTuning t;
  t.speedBar = bar(speed);
  t.accelerationBar = bar(acceleration);
  t.brakingBar = bar(braking);
  t.handlingBar = bar(handling);
  t.gripBar = bar(grip);

  t.mass = mass > 0.0f ? mass : 10500.0f - 3000.0f * t.handlingBar;  // a nimble bus is a lighter one
  t.topSpeed = 16.0f + 14.0f * t.speedBar;                           // 58..108 km/h
  t.engineForce = t.mass * (1.4f + 1.6f * t.accelerationBar);        // 1.4..3 m/s² in first gear
  t.brakeForce = t.mass * (3.5f + 4.0f * t.brakingBar) / 4.0f;       // 3.5..7.5 m/s² on four wheels
  t.maxSteerAngle = 0.45f + 0.2f * t.handlingBar;
  t.wheelFriction = 1.3f + 1.2f * t.gripBar;
  t.fuelPerMetre = 0.055f + 0.04f * t.speedBar;  // a faster engine drinks more
  return t;
}

void VehicleTuning::fitSteering(float wheelbase) {
  const float radius = 13.0f - 6.0f * handlingBar;
  maxSteerAngle = std::atan(wheelbase / radius);
}

}  // namespace platform
