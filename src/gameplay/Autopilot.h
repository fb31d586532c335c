#pragma once
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <utility>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"

class LevelControlling;
namespace platform {
class SceneObject;
class VehicleController;
}  // namespace platform

// Plays a level the way a player would, with the player's inputs only
// (platform::ScriptedInput): walks the soldier to the bus door with the
// stick, waits out the boarding, drives the route to each marked bay by
// pure pursuit, slowing for turns and for the bay, backs up where the
// route turns back on itself (into a bay backed into), holds still while the
// bay fills and the passengers board, gives way to road actors it sees on
// the road ahead, and recovers by backing up when stuck.
// It signals every turn of the route on the dashboard's indicator buttons.
// It writes no game state and moves nothing itself. Runs first in each
// frame, as input does.
class Autopilot : public platform::EngineSystem {
 public:
  static void setEnabled(bool on);
  static bool enabled();

  int order() const override { return -80; }  // after the canvas and touch axes
  void beginFrame() override;

  // How the bus is driven where the ride is judged: the m/s^2 of cornering
  // allowed, of slowing planned for, the most asked for speeding up and
  // slowing down, and the m/s^3 the asked acceleration changes by at most.
  struct Manner {
    float grip, slowing, mostGain, mostSlowing, jerk;
  };

 private:
  enum class Phase { Walk, Board, Drive, Done };

  void restart(LevelControlling& level);
  void walk(platform::SceneObject& soldier);
  void drive(LevelControlling& level);
  void readRoute();
  // Nearest point of the route to `p` between segments [from, to): its
  // arc length and segment.
  float project(glm::vec3 p, std::size_t from, std::size_t to, std::size_t* segment) const;
  glm::vec3 pointAt(float s) const;
  float headingChange(float from, float length) const;
  // The road's heading at arc length s (radians), kept by the exact value of
  // s until the route is read again: the speed wanted asks for the same
  // lengths many times a frame.
  float headingAt(float s) const;
  // How far ahead of arc length s the nearest road actor on the route stands,
  // within `range`; -1 when none does.
  float actorAhead(float s, float range) const;
  void signal(const platform::VehicleController& vehicle, float s);
  // The speed wanted at arc length s, and the pedals that reach it: brisk
  // with nobody aboard, gentle with passengers.
  float briskSpeed(float s, float toEnd, float toBay, bool backing, bool stopping) const;
  void briskPedals(float target, float moving, float& push, float& brake) const;
  // `s` lies `behind` metres ahead of the bus.
  float gentleSpeed(float s, float behind, float toEnd, float toBay, bool backing, bool stopping,
                    const Manner& manner) const;
  // `slowing`: the m/s^2 (negative) the wanted speed falls by where the bus is.
  void gentlePedals(float target, float slowing, float moving, float dt, const Manner& manner, float& push,
                    float& brake);

  bool enabled_ = false;
  Phase phase_ = Phase::Walk;
  platform::Ref<LevelControlling> level_;
  std::vector<glm::vec3> route_;
  std::vector<float> arc_;  // arc length at each route point
  struct Heading {
    std::uint32_t bits;   // of the arc length
    std::uint32_t route;  // the reading of the route it was found on
    float value;
  };
  mutable std::array<Heading, 256> headings_{};
  std::uint32_t routeRead_ = 1;  // counts the readings of the route
  // Route points where the way turns back on itself: the bus stops there
  // and changes between driving forwards and backing up. The route is
  // driven piece by piece between them, the first piece forwards.
  std::vector<std::size_t> cusps_;
  std::vector<std::pair<float, float>> bridges_;  // arc lengths of each bridge's deck, ramps included
  std::size_t piece_ = 0;
  std::size_t segment_ = 0;
  glm::vec3 bayAt_{1e9f};  // the bay the arc length below belongs to
  float baySpan_ = 0.0f;   // arc length of the bay on the route
  float steer_ = 0.0f;
  float stuckFor_ = 0.0f;    // seconds pushing without moving
  float reverseFor_ = 0.0f;  // seconds of backing off left
  float yieldedFor_ = 0.0f;  // seconds waiting for an actor to clear the road
  // The speed control: the acceleration asked for, the one measured, the
  // pedal (-1 full brake .. 1 full throttle) and the last speed.
  float asked_ = 0.0f;
  float accel_ = 0.0f;
  float pedal_ = 0.0f;
  float lastMoving_ = 0.0f;
  std::vector<platform::Ref<platform::SceneObject>> actors_;
};
