#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

class WayPointHandler;
class HeliFanRotation;

// A trigger on a road actor's route: the actor and its wheels stand still
// while the player's bus is inside, and drive on 1.8 s after it has left.
class StoppingPointHandler : public platform::Behaviour {
 public:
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
