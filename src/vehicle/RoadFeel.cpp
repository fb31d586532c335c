/*
 * Reads the bus's wheels, gear, ground sound and collisions, and turns them into pad rumbles and
 * wheel forces. Steady effects come from fixedUpdate, which keeps timers so that kerb strikes and
 * rough ground pulse instead of restarting on every step. Collisions arrive separately and scale
 * with impact speed. A kinematic body gets no effects from fixedUpdate.
 */
#include "vehicle/RoadFeel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/PadRumble.h"
#include "platform/input/WheelForce.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleController.h"
#include "vehicle/RideMonitor.h"

namespace {
// The pad's motors, and the wheel's road rumble from the same knock.
void play(const RoadFeel::Rumble& r) {
  platform::PadRumble::play(r.low, r.high, r.milliseconds);
  platform::WheelForce::rumble(std::max(r.low, r.high), r.milliseconds);
}
}  // namespace

// Strength grows linearly up to 8 m/s: at 4 m/s the share is 0.5, giving low 0.5 and high 0.3.
RoadFeel::Rumble RoadFeel::knock(float speed) {
  const float share = std::clamp(speed / 8.0f, 0.0f, 1.0f);
  return {share, share * 0.6f, 220};
}

// At 7.5 m/s the share is 0.5: mud gives low 0.325 alone, gravel low 0.18 and high 0.05. The 130
// ms pulse outlasts kRoughEvery, so successive pulses leave no gap.
RoadFeel::Rumble RoadFeel::rough(bool mud, float speed) {
  const float share = std::clamp(std::abs(speed) / 15.0f, 0.0f, 1.0f);
  return mud ? Rumble{0.15f + 0.35f * share, 0.0f, 130} : Rumble{0.08f + 0.2f * share, 0.1f * share, 130};
}

void RoadFeel::onFirstFrame() {
  // Takes the starting gear, so the first physics step does not tick for a change that never
  // happened.
  if (const auto* vehicle = object().get<platform::VehicleController>()) gear_ = vehicle->gear();
}

void RoadFeel::fixedUpdate() {
  const auto* vehicle = object().get<platform::VehicleController>();
  const auto* body = object().get<platform::RigidBody>();
  if (!vehicle || !body || body->isKinematic()) return;
  const float dt = platform::Time::fixedDeltaTime;
  bool onKerb = false;
  for (const platform::Collider* ground : vehicle->wheelGround()) {
    onKerb = onKerb || (ground && RideMonitor::isKerb(&ground->object()));
  }
  if (onKerb && offKerbFor_ > RideMonitor::kKerbApart) play(kKerb);
  offKerbFor_ = onKerb ? 0.0f : offKerbFor_ + dt;

  platform::WheelForce::centring(std::abs(vehicle->speed()) / kCentringSpeed);
  const int gear = vehicle->gear();
  if (gear != gear_) platform::PadRumble::play(kGear.low, kGear.high, kGear.milliseconds);
  gear_ = gear;

  const bool mud = vehicle->groundSound == "rolling-mud";
  // Counts on smooth ground too, so the first pulse on reaching rough ground need not wait.
  roughFor_ += dt;
  if ((mud || vehicle->groundSound == "rolling-gravel") && std::abs(vehicle->speed()) > 0.5f &&
      roughFor_ >= kRoughEvery && !onKerb) {
    play(rough(mud, vehicle->speed()));
    roughFor_ = 0.0f;
  }
}

// Kerb stones are felt through the wheels (above); anything else the body hits knocks.
void RoadFeel::onCollisionEnter(platform::Collision& collision) {
  if (!collision.object || RideMonitor::isKerb(collision.object)) return;
  const float speed = glm::length(collision.relativeVelocity);
  if (speed < kKnockFrom) return;
  const Rumble r = knock(speed);
  platform::PadRumble::play(r.low, r.high, r.milliseconds);
  platform::WheelForce::jolt(r.low);
}
