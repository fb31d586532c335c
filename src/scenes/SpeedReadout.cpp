/*
 * Writes the vehicle's speed and gear into two texts on each update, once all three pointers are
 * set.
 */
#include "scenes/SpeedReadout.h"

#include <cmath>
#include <string>

#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"

void SpeedReadout::update() {
  if (!vehicle || !speedText || !gearText) return;
  // Reversing at -12.6 shows 13.
  speedText->text = std::to_string(std::lround(std::fabs(vehicle->speedKmh())));
  const int gear = vehicle->gear();
  gearText->text = gear < 0 ? "R" : gear == 0 ? "N" : std::to_string(gear);
}
