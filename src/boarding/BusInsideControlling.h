#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneReferences.h"

namespace platform {
class SceneObject;
}

// On the driver on foot: keeps the parked bus frozen, and when the soldier
// reaches the bus's entry point runs the four-second hand-over from walking
// to driving.
class BusInsideControlling : public platform::Behaviour {
 public:
  // The scene references it reads, each listed once: the scene check and
  // the tests walk this list.
  platform::SceneReferences references() const;

  platform::SceneObject* robotCam = nullptr;   // on-foot camera rig
  platform::SceneObject* footSound = nullptr;  // carries the footstep source

  void onFirstFrame() override;
  void onTriggerEnter(platform::Collider& other) override;

  void freeze();
  platform::Routine ControlAndDoorOpenClose(platform::Collider* other);
};
