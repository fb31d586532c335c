#pragma once
#include "platform/vehicle/VehicleGeometry.h"
#include "platform/vehicle/VehicleTuning.h"

namespace platform {

// What a bus does on a flat test track with the real physics: the figures
// the showroom's bars stand for.
struct DriveFigures {
  float zeroTo50 = 0.0f;       // s from a standstill to 50 km/h at full throttle
  float topSpeed = 0.0f;       // km/h where full throttle stops gaining
  float brakingFrom50 = 0.0f;  // m to a standstill under full brake from 50 km/h
  float turningCircle = 0.0f;  // m across the circle at full lock, at walking pace
};

// Drives one bus through the four trials. Each trial resets the engine and
// builds its own track, so call it only where no scene is live (benchmarks,
// tests).
class TestDrive {
 public:
  static DriveFigures measure(const VehicleTuning& tuning, const VehicleGeometry& geometry);
};

}  // namespace platform
