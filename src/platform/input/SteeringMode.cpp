/*
 * Holds one process-wide steering mode and accepts a new one only within kButtons..kJoystick.
 */
#include "platform/input/SteeringMode.h"

namespace platform {
namespace {
int mode = SteeringMode::kButtons;
}  // namespace

int SteeringMode::current() { return mode; }

bool SteeringMode::set(int value) {
  if (value < kButtons || value > kJoystick) return false;
  mode = value;
  return true;
}

}  // namespace platform
