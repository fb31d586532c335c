#pragma once

namespace platform {

// The showroom's five bars (0..1) and the physics they stand for. Each bus
// of data/vehicles.json gives its bars; fromBars() derives the rest, so a
// faster bar really makes a faster bus.
struct VehicleTuning {
  float speedBar = 0.5f;
  float accelerationBar = 0.5f;
  float brakingBar = 0.5f;
  float handlingBar = 0.5f;
  float gripBar = 0.5f;

  float mass = 9000.0f;          // kg
  float topSpeed = 22.0f;        // m/s
  float engineForce = 18000.0f;  // N at the wheels, peak of the torque curve
  float brakeForce = 12000.0f;   // N per wheel at full pedal
  float maxSteerAngle = 0.55f;   // radians at standstill
  float wheelFriction = 2.2f;
  float fuelPerMetre = 0.02f;  // litres per metre at full throttle

  // `mass` (kg) replaces the handling bar's when given: the forces follow
  // the mass, so a heavier bus of the same bars drives the same.
  // The handling bar stands for the turning circle, whatever the bus's
  // length: the lock is what turns a bus of this wheelbase on the bar's
  // radius (13 m at an empty bar, 7 m at a full one).
  void fitSteering(float wheelbase);

  static VehicleTuning fromBars(float speed, float acceleration, float braking, float handling, float grip,
                                float mass = 0.0f);
};

}  // namespace platform
