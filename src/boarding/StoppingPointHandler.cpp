/*
 * Holds traffic in two ways. The linked actor has its waypoint follower and wheels disabled, while
 * the registered instance's entered flag makes every WayPointHandler skip its step. On exit the
 * flag clears at once, but the linked actor waits for MovingSpeed() to finish.
 */
#include "boarding/StoppingPointHandler.h"

#include "boarding/WayPointHandler.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SingleInstance.h"
#include "platform/physics/Collider.h"
#include "scenery/HeliFanRotation.h"

namespace {
constexpr float kResumeDelay = 1.8f;

// Looks at the collider's own object only, not at the body it is attached to.
bool isBus(const platform::Collider& other) { return other.object().compareTag("Player"); }
}  // namespace

StoppingPointHandler* StoppingPointHandler::instance() {
  return platform::SingleInstance<StoppingPointHandler>::registered();
}

void StoppingPointHandler::onFirstFrame() {
  platform::SingleInstance<StoppingPointHandler>::claimLast(*this);
  entered = false;
}

// Set again every step, so a resume left over from an earlier exit cannot
// start the actor while the bus is back inside.
void StoppingPointHandler::onTriggerStay(platform::Collider& other) {
  if (!isBus(other)) return;
  entered = true;
  WheelRotationEnableDisable(false);
  wph->setEnabled(false);
}

void StoppingPointHandler::onTriggerExit(platform::Collider& other) {
  if (!isBus(other)) return;
  entered = false;
  startRoutine(MovingSpeed());
}

void StoppingPointHandler::WheelRotationEnableDisable(bool wheelState) {
  // An empty list is fine, but each entry must be set.
  for (HeliFanRotation* wheel : wheelRot) wheel->setEnabled(wheelState);
}

platform::Routine StoppingPointHandler::MovingSpeed() {
  co_await platform::wait(kResumeDelay);
  wph->setEnabled(true);
  WheelRotationEnableDisable(true);
}

platform::SceneReferences StoppingPointHandler::references() const {
  return platform::SceneReferences("StoppingPointHandler").add("wph", wph);
}
