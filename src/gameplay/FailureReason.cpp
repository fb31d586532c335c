/*
 * Gives the failed dialog its line for a reason. trMark() only marks the English text;
 * LevelControlling::LevelFailed() translates it when shown.
 */
#include "gameplay/FailureReason.h"
#include "platform/ui/Catalogue.h"

const char* failureReasonText(FailureReason reason) {
  switch (reason) {
    case FailureReason::Water: return platform::trMark("The bus went into the water");
    case FailureReason::Obstacle: return platform::trMark("The bus hit an obstacle");
    case FailureReason::OutOfFuel: return platform::trMark("Out of fuel");
    case FailureReason::None: break;
  }
  return "";
}
