/*
 * Measures a bus by driving it in the simulation, one fixed step at a time. A trial builds its own
 * ground and bus, sets pedals and steering before each engine frame, and reads back speed,
 * position and heading. Acceleration and top speed share one track, the second carrying on from
 * the speed the first reached; braking and turning start afresh.
 */
#include "platform/vehicle/TestDrive.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleController.h"

namespace platform {

namespace {

constexpr float kStep = Time::fixedDeltaTime;

class Track {
 public:
  Track(const VehicleTuning& tuning, const VehicleGeometry& geometry) {
    Engine::reset();
    SceneObject& ground = SceneObject::create("Ground");
    ground.transform().setPosition({0.0f, -0.5f, 0.0f});
    ground.add<Collider>().size = {6000.0f, 1.0f, 6000.0f};
    SceneObject& bus = SceneObject::create("Bus");
    bus.transform().setPosition({0.0f, 0.3f, 0.0f});
    bus.add<RigidBody>().mass = tuning.mass;
    auto& box = bus.add<Collider>();
    box.size = geometry.bodySize;
    box.center = geometry.bodyCentre;
    vehicle_ = &bus.add<VehicleController>();
    // The controller builds its wheels from the geometry once, in its first fixed update, so this
    // must be set before the first step.
    vehicle_->tuning = tuning;
    vehicle_->geometry = geometry;
    drive(0.0f, 0.0f, 0.0f, 1.0f);  // settle on the springs
  }
  ~Track() { Engine::reset(); }

  void drive(float throttle, float steer, float brake, float seconds) {
    for (float t = 0.0f; t < seconds; t += kStep) step(throttle, steer, brake);
  }
  void step(float throttle, float steer, float brake) {
    DriveInput input;
    input.throttle = throttle;
    input.steer = steer;
    input.brake = brake;
    vehicle_->setInput(input);
    Engine::get().frame(kStep);
  }
  float kmh() const { return vehicle_->speed() * 3.6f; }
  glm::vec3 position() const { return vehicle_->transform().position(); }
  // Where a point of the bus (in its own frame) is now.
  glm::vec3 point(glm::vec3 local) const {
    const Transform& t = vehicle_->transform();
    return t.position() + t.rotation() * local;
  }
  const VehicleGeometry& geometry() const { return vehicle_->geometry; }
  float heading() const { return headingOf(vehicle_->transform().forward()); }

  // Full throttle until 50 km/h; the time it took (a minute at most).
  float reach50() {
    float t = 0.0f;
    while (kmh() < 50.0f && t < 60.0f) {
      step(1.0f, 0.0f, 0.0f);
      t += kStep;
    }
    return t;
  }

 private:
  VehicleController* vehicle_ = nullptr;
};

float topSpeed(Track& track) {
  // Full throttle until two seconds add under 0.2 km/h.
  float best = track.kmh();
  for (float t = 0.0f; t < 180.0f; t += 2.0f) {
    track.drive(1.0f, 0.0f, 0.0f, 2.0f);
    // The last two seconds may lose speed, so the faster reading counts: 80.1 then 80.0 gives
    // 80.1.
    if (track.kmh() - best < 0.2f) return std::max(best, track.kmh());
    best = track.kmh();
  }
  return best;
}

float brakingFrom50(Track& track) {
  track.reach50();
  const glm::vec3 from = track.position();
  // Ends at 0.5 km/h, about 0.14 m/s, rather than zero: a brake held for 0.4 s below 0.5 m/s
  // engages reverse. A bus that never made 50 brakes from the speed it got.
  for (float t = 0.0f; track.kmh() > 0.5f && t < 30.0f; t += kStep) track.step(0.0f, 0.0f, 1.0f);
  return glm::length(glm::vec2(track.position().x - from.x, track.position().z - from.z));
}

float turningCircle(Track& track) {
  // Full lock to the right at a steady 10 km/h; once round, the widest span
  // of the outer (front left) wheel's path, kerb to kerb.
  const glm::vec3 outer = track.geometry().wheelPosition(0);
  const auto pace = [&track](float seconds) {
    for (float t = 0.0f; t < seconds; t += kStep) {
      const float error = 10.0f - track.kmh();
      // Pedals follow the error: at 8 km/h throttle 0.6 and no brake, at 12 brake 0.6 and no
      // throttle.
      track.step(std::clamp(error * 0.3f, 0.0f, 1.0f), 1.0f, std::clamp(-error * 0.3f, 0.0f, 1.0f));
    }
  };
  // Gets up to speed and onto full lock first, so the run-in does not widen the path.
  pace(8.0f);
  std::vector<glm::vec2> path;
  float turned = 0.0f, last = track.heading();
  for (float t = 0.0f; turned < 360.0f && t < 120.0f; t += kStep) {
    pace(kStep);
    const float now = track.heading();
    // The remainder goes the short way over the wrap: 359 to 1 degrees counts as 2, not 358.
    turned += std::abs(std::remainder(now - last, 360.0f));
    last = now;
    const glm::vec3 wheel = track.point(outer);
    path.emplace_back(wheel.x, wheel.z);
  }
  float widest = 0.0f;
  // Taking every fourth point on both sides leaves about a sixteenth of the pairs.
  for (std::size_t i = 0; i < path.size(); i += 4) {
    for (std::size_t j = i + 1; j < path.size(); j += 4) widest = std::max(widest, glm::distance(path[i], path[j]));
  }
  return widest;
}

}  // namespace

DriveFigures TestDrive::measure(const VehicleTuning& tuning, const VehicleGeometry& geometry) {
  DriveFigures f;
  {
    // Each block ends its track before the next begins, since both constructor and destructor
    // reset the one shared engine.
    Track track(tuning, geometry);
    f.zeroTo50 = track.reach50();
    f.topSpeed = topSpeed(track);
  }
  {
    Track track(tuning, geometry);
    f.brakingFrom50 = brakingFrom50(track);
  }
  {
    Track track(tuning, geometry);
    f.turningCircle = turningCircle(track);
  }
  return f;
}

}  // namespace platform
