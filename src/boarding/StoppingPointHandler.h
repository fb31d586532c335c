#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneReferences.h"

class WayPointHandler;
class HeliFanRotation;

// A trigger on a road actor's route: the actor and its wheels stand still
// while the player's bus is inside, and drive on 1.8 s after it has left.
class StoppingPointHandler : public platform::Behaviour {
 public:
  // The scene references it reads, each listed once: the scene check and
  // the tests walk this list.
  platform::SceneReferences references() const;

  static StoppingPointHandler* instance();

  WayPointHandler* wph = nullptr;
  bool entered = false;
  std::vector<HeliFanRotation*> wheelRot;

  void onFirstFrame() override;
  void onTriggerStay(platform::Collider& other) override;
  void onTriggerExit(platform::Collider& other) override;

  void WheelRotationEnableDisable(bool wheelState);
  platform::Routine MovingSpeed();
};
