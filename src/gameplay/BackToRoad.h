#pragma once
#include <string>

#include "platform/core/Behaviour.h"

namespace platform {
class Image;
}  // namespace platform
class RouteGuide;
class TimeUPHandler;

// Puts a bus that has lost the road back on the route: after a short fade
// it stands still at the furthest route metre it has reached (never past a
// place it has not), facing along the route, on its wheels. Each use costs
// kCost of the level clock, taken in the same frame as the clock's own
// steps, and counts in the play time. Asked for by the HUD button (the
// "back-to-road" action presses it), so a recorded run replays it; asked
// for when it cannot be given, one notice says why.
class BackToRoad : public platform::Behaviour {
 public:
  static constexpr float kCost = 10.0f;     // s of the level clock
  static constexpr float kCostStep = 0.5f;  // s a countdown step of the cost takes
  static constexpr float kFade = 0.3f;      // s to black, and as long back

  RouteGuide* guide = nullptr;  // on the selected bus
  TimeUPHandler* clock = nullptr;
  platform::Image* fade = nullptr;  // over the whole view

  // The button's handler.
  void BackToRoadBtn();
  // Why the bus cannot be put back now; empty when it can.
  std::string refusal() const;
  bool fading() const { return fadeAt_ >= 0.0f; }

  void update() override;

 private:
  void putBack();

  float fadeAt_ = -1.0f;  // s into the fade; negative: none under way
  bool moved_ = false;
};
