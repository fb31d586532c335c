#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

namespace platform {
class SceneObject;
}

// On the driver on foot: keeps the parked bus frozen, and when the soldier
// reaches the bus's entry point runs the four-second hand-over from walking
// to driving.
class BusInsideControlling : public platform::Behaviour {
 public:
  platform::SceneObject* robotCam = nullptr;   // on-foot camera rig
  platform::SceneObject* footSound = nullptr;  // carries the footstep source

  void onFirstFrame() override;
  void onTriggerEnter(platform::Collider& other) override;

  void freeze();
  platform::Routine ControlAndDoorOpenClose(platform::Collider* other);
};
