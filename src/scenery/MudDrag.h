#pragma once
#include "platform/core/Behaviour.h"

// A patch of mud on a trigger: while the bus is in it, every physics step
// pulls against the bus's motion on the ground, so it crawls through.
class MudDrag : public platform::Behaviour {
 public:
  float drag = 0.6f;  // per second: the share of ground speed the mud takes

  void onTriggerStay(platform::Collider& other) override;
};
