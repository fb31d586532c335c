#pragma once
#include <glm/glm.hpp>
#include <optional>

#include "gameplay/RideScore.h"
#include "levels/RouteLine.h"
#include "platform/core/Behaviour.h"

// Rides with the bus on a city level and scores the drive for its
// passengers (RideScore): every physics step it measures the bus's
// accelerations at the seats, where it is along the route and what it
// signals; it hears the bus's collisions and its stop in each bay.
class RideMonitor : public platform::Behaviour {
 public:
  void setRoute(RouteLine route, std::vector<RouteTurns::Turn> turns);

  const RideScore& score() const { return score_; }
  // The latest fault, counted up each time one is logged: the HUD's meter reacts.
  int faults() const { return static_cast<int>(score_.deductions().size()); }

  // The monitor of the level played now, if any.
  static RideMonitor* current();
  // Whether `object` is a kerb stone: struck by the wheels, not the body.
  static bool isKerb(const platform::SceneObject* object);
  // Seconds off every kerb before a wheel strikes one again.
  static constexpr float kKerbApart = 1.0f;

  void fixedUpdate() override;
  void onTriggerStay(platform::Collider& other) override;
  void onCollisionEnter(platform::Collision& collision) override;
  void onCreate() override;

 private:
  float alongRoute(glm::vec3 at);

  RouteLine route_;
  RideScore score_;
  std::optional<glm::vec3> lastVelocity_;
  float lastSpeed_ = 0.0f;  // along the bus's heading, the step before
  float along_ = -1.0f;
  bool inBay_ = false;
  float offKerbFor_ = 1e9f;  // seconds since a wheel last stood on a kerb stone
  int bays_ = 0;
};
