/*
 * Maps each recorded failure reason to fixed dialog text, falling through to an empty string for
 * None.
 */
#include "gameplay/FailureReason.h"

const char* failureReasonText(FailureReason reason) {
  switch (reason) {
    case FailureReason::Water: return "The bus went into the water";
    case FailureReason::Obstacle: return "The bus hit an obstacle";
    case FailureReason::OutOfFuel: return "Out of fuel";
    case FailureReason::None: break;
  }
  return "";
}
