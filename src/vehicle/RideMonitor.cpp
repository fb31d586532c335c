/*
 * Measures the bus's motion on each physics step and feeds it to a RideScore as accelerations,
 * kerb strikes, progress along the route and indicator state. Nothing is measured until setRoute
 * has supplied a route with points. A kinematic body pauses the measuring, and the last free
 * step's speed is kept for scoring a bay stop. Trigger and collision callbacks add stops and
 * impacts to the same score.
 */
#include "vehicle/RideMonitor.h"

#include <cmath>

#include "gameplay/LevelControlling.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleController.h"

using Single = platform::SingleInstance<RideMonitor>;

namespace {
constexpr float kSearchBack = 10.0f, kSearchAhead = 30.0f, kSearchStep = 0.5f;  // metres

RideScore::Signal signalOf(platform::VehicleController::Indicator state) {
  using Indicator = platform::VehicleController::Indicator;
  switch (state) {
    case Indicator::Left: return RideScore::Signal::Left;
    case Indicator::Right: return RideScore::Signal::Right;
    case Indicator::All: return RideScore::Signal::Hazard;
    case Indicator::Off: break;
  }
  // Off leaves the switch to end here, so a value outside the four cases also counts as no signal.
  return RideScore::Signal::Off;
}
}  // namespace

RideMonitor* RideMonitor::current() { return Single::registered(); }

// The level builder names kerb stones "...KerbLeft" and "...KerbRight".
bool RideMonitor::isKerb(const platform::SceneObject* object) {
  // Matches "Kerb" anywhere in the name, case-sensitively. The pointer is dereferenced unchecked,
  // so callers test it for null first.
  return object->name().find("Kerb") != std::string::npos;
}

void RideMonitor::onCreate() { Single::claimLast(*this); }

void RideMonitor::setRoute(RouteLine route, std::vector<RouteTurns::Turn> turns) {
  route_ = std::move(route);
  // Replaces the whole score, so deductions gathered before this call are dropped.
  score_ = RideScore(std::move(turns), [](const std::string& line) { platform::Log::line(line); });
}

// Searched a little round the last place, so a route passing near itself
// is followed, not jumped along.
float RideMonitor::alongRoute(glm::vec3 at) {
  // A negative along_ means no place is known yet, so this first lookup asks the route itself
  // instead of searching a window.
  if (along_ < 0.0f) {
    route_.distanceTo(at, &along_);
    return along_;
  }
  float best = 1e30f, found = along_;
  // Both ends are clamped to the route. From 100 m along, the window runs from 90 to 130 m, 81
  // points; from 4 m it starts at 0.
  for (float s = std::max(along_ - kSearchBack, 0.0f); s <= std::min(along_ + kSearchAhead, route_.length());
       s += kSearchStep) {
    const glm::vec3 p = route_.pointAt(s);
    // Squared distance on the ground plane: height is ignored, and a comparison needs no square
    // root.
    const float d = (p.x - at.x) * (p.x - at.x) + (p.z - at.z) * (p.z - at.z);
    if (d < best) {
      best = d;
      found = s;
    }
  }
  along_ = found;
  return along_;
}

void RideMonitor::fixedUpdate() {
  auto* body = object().get<platform::RigidBody>();
  auto* vehicle = object().get<platform::VehicleController>();
  const LevelControlling* level = LevelControlling::instance();
  if (!body || !vehicle || !level || route_.points().empty()) return;
  if (body->isKinematic()) {
    // Without the reset, the first free step would difference its velocity against one from before
    // the hold and score a false jolt.
    lastVelocity_.reset();  // held: frozen, parked or in a bay
    return;
  }
  // Cleared only on a free step, so a flag set by a bay lasts as long as the body is held.
  inBay_ = false;
  const platform::Transform& pose = transform();
  const glm::vec3 velocity = body->velocity();
  const float dt = platform::Time::fixedDeltaTime;
  if (lastVelocity_) {
    // A change of 0.06 m/s over a 0.02 s step gives 3 m/s²; the dot products split it along the
    // bus's own axes.
    const glm::vec3 change = (velocity - *lastVelocity_) / dt;
    RideScore::Step step;
    step.dt = dt;
    step.forward = glm::dot(change, pose.forward());
    step.lateral = glm::dot(change, pose.right());
    step.vertical = glm::dot(change, pose.up());
    step.speed = vehicle->speed();
    step.aboard = level->passengerNo > 0 && !level->levelEnded();
    score_.step(step);
  }
  lastVelocity_ = velocity;
  lastSpeed_ = vehicle->speed();
  // A wheel that climbs onto a kerb stone strikes it.
  bool onKerb = false;
  for (const platform::Collider* ground : vehicle->wheelGround()) {
    onKerb = onKerb || (ground && isKerb(&ground->object()));
  }
  // One strike however many wheels climb it, one after another.
  if (onKerb && offKerbFor_ > kKerbApart) score_.collision(true, lastSpeed_);
  // Zero while any wheel is on a kerb. If the rear wheels climb on 0.4 s after the front ones
  // leave, 0.4 is not above kKerbApart, so no second strike is scored.
  offKerbFor_ = onKerb ? 0.0f : offKerbFor_ + dt;
  score_.travel(alongRoute(pose.position()), signalOf(vehicle->indicator()));
}

void RideMonitor::onTriggerStay(platform::Collider& other) {
  if (inBay_ || !other.object().compareTag("Park")) return;
  inBay_ = true;
  score_.stopped(bays_++, lastSpeed_);
}

// Kerb stones are felt through the wheels (above); anything else the body hits is an impact.
void RideMonitor::onCollisionEnter(platform::Collision& collision) {
  if (!collision.object || isKerb(collision.object)) return;
  score_.collision(false, glm::length(collision.relativeVelocity));
}
