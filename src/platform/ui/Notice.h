#pragma once
#include <string>

#include "platform/core/Behaviour.h"

namespace platform {

// A message to the player over everything else, at the foot of the screen,
// for a few seconds of real time (a paused game still shows it go). A new
// one replaces the one on show.
class Notice : public Behaviour {
 public:
  static constexpr double kSeconds = 6.0;
  static void show(const std::string& message);
  void update() override;

 private:
  double until_ = 0.0;
};

}  // namespace platform
