#include "platform/vehicle/Drivetrain.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/vehicle/VehicleTuning.h"

namespace platform {

namespace {
// Overall ratios relative to top gear; reverse is geared like first.
constexpr float kRatios[Drivetrain::kForwardGears] = {3.2f, 2.1f, 1.5f, 1.15f, 1.0f};
constexpr float kReverseTopShare = 0.25f;  // reverse tops out at a quarter of top speed
constexpr float kIdleRevs = 0.15f;
constexpr float kShiftUp = 0.9f;
constexpr float kShiftDown = 0.35f;

// Torque share over the revs: fair at idle, peak mid-range, cut at the red line.
float torqueCurve(float revs) {
  if (revs >= 1.0f) return 0.0f;
  const float curve = 0.6f + 0.4f * std::sin(std::numbers::pi_v<float> * revs);
  return curve * std::clamp((1.0f - revs) * 10.0f, 0.0f, 1.0f);
}
}  // namespace

void Drivetrain::engage(int gear) { gear_ = std::clamp(gear, -1, kForwardGears); }

float Drivetrain::gearTopSpeed(int gear, const VehicleTuning& tuning) const {
  if (gear < 0) return tuning.topSpeed * kReverseTopShare;
  const int g = std::clamp(gear, 1, kForwardGears) - 1;
  return tuning.topSpeed * kRatios[kForwardGears - 1] / kRatios[g];
}

void Drivetrain::update(float speed, const VehicleTuning& tuning) {
  const float along = gear_ < 0 ? -speed : speed;
  if (gear_ > 0) {
    while (gear_ < kForwardGears && along > kShiftUp * gearTopSpeed(gear_, tuning)) ++gear_;
    while (gear_ > 1 && along < kShiftDown * gearTopSpeed(gear_, tuning)) --gear_;
  }
  const float top = std::max(gearTopSpeed(gear_, tuning), 0.1f);
  revs_ = gear_ == 0 ? kIdleRevs : std::clamp(std::max(along, 0.0f) / top, kIdleRevs, 1.0f);
}

float Drivetrain::force(float pedal, const VehicleTuning& tuning) const {
  if (gear_ == 0 || pedal <= 0.0f) return 0.0f;
  const float ratio = gear_ < 0 ? 0.7f : kRatios[gear_ - 1] / kRatios[0];
  return std::min(pedal, 1.0f) * tuning.engineForce * ratio * torqueCurve(revs_);
}

}  // namespace platform
