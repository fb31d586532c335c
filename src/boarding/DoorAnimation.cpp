/*
 * Sends both door leaves to their stored positions, with callers going through the instance
 * registered in onFirstFrame; Door and door2 must be assigned first.
 */
#include "boarding/DoorAnimation.h"

#include "platform/core/SingleInstance.h"
#include "platform/motion/Tween.h"

namespace {
// The boarding routine leaves two seconds between opening and closing, so a one-second slide has
// ended before the opposite one starts.
constexpr float kSlideSeconds = 1.0f;
}

DoorAnimation* DoorAnimation::instance() { return platform::SingleInstance<DoorAnimation>::registered(); }

// The bus that starts last is the one in play.
void DoorAnimation::onFirstFrame() { platform::SingleInstance<DoorAnimation>::claimLast(*this); }

void DoorAnimation::DoorOpen() {
  platform::Tween::moveLocal(*Door, DoorOpenn, kSlideSeconds);
  platform::Tween::moveLocal(*door2, DoorOpenn2, kSlideSeconds);
}

void DoorAnimation::doorClose() {
  platform::Tween::moveLocal(*Door, DoorClose, kSlideSeconds);
  platform::Tween::moveLocal(*door2, DoorClose2, kSlideSeconds);
}

platform::SceneReferences DoorAnimation::references() const {
  return platform::SceneReferences("DoorAnimation").add("Door", Door).add("door2", door2);
}
