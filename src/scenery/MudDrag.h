#pragma once
#include "platform/core/Behaviour.h"

#include <string>

// A patch of mud on a trigger: while the bus is in it, every physics step
// pulls against the bus's motion on the ground, so it crawls through, and
// its tyres sound of mud.
class MudDrag : public platform::Behaviour {
 public:
  float drag = 0.6f;  // per second: the share of ground speed the mud takes

  void onTriggerEnter(platform::Collider& other) override;
  void onTriggerStay(platform::Collider& other) override;
  void onTriggerExit(platform::Collider& other) override;

 private:
  std::string groundBefore_;  // the tyres' sound before the mud
};
