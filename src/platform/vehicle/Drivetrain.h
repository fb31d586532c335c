#pragma once

namespace platform {

struct VehicleTuning;

// The engine and automatic gearbox: picks the gear from the road speed and
// gives the drive force at the wheels from a torque curve over the revs.
// Reverse is a gear of its own, engaged by the vehicle at a standstill.
class Drivetrain {
 public:
  static constexpr int kForwardGears = 5;

  int gear() const { return gear_; }    // -1 reverse, 0 neutral, 1..5
  float revs() const { return revs_; }  // 0 idle .. 1 red line

  void engage(int gear);
  // Shifts up or down for the forward speed (m/s, signed) and sets the revs.
  void update(float speed, const VehicleTuning& tuning);
  // Force (N, >= 0) along the engaged direction for a pedal of 0..1.
  float force(float pedal, const VehicleTuning& tuning) const;

 private:
  float gearTopSpeed(int gear, const VehicleTuning& tuning) const;

  int gear_ = 0;
  float revs_ = 0.0f;
};

}  // namespace platform
