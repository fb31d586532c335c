#include "gameplay/Autopilot.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "boarding/WayPointHandler.h"
#include "gameplay/LevelControlling.h"
#include "gameplay/UiObjectController.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleGeometry.h"
#include "vehicle/RideMonitor.h"

namespace {
constexpr float kTopSpeed = 13.0f;  // m/s on the straight
// With no passengers aboard (off-road) the bus is driven briskly.
constexpr float kSideGrip = 2.2f;       // m/s^2 of cornering the speed allows for
constexpr float kApproachDecel = 1.0f;  // m/s^2 towards the bay
constexpr float kBayCreep = 2.5f;       // m/s at which the bus rolls into the bay
constexpr float kReverseSpeed = 4.0f;   // m/s backing up
constexpr float kPullUpDecel = 1.6f;    // m/s^2 towards a stop to back up
// With passengers, as they like it: inside the gentle band of the ride score.
constexpr float kGentleTopSpeed = 15.0f;
constexpr float kGentleSideGrip = 0.95f;
constexpr float kGentleApproach = 1.0f;
constexpr float kCreepFor = 4.0f;  // m rolled at creeping speed before the bay holds the bus
constexpr float kGentleCreep = 2.8f;
constexpr float kGentleReverse = 4.0f;
constexpr float kGentlePullUp = 1.0f;
// With passengers seated, inside the gentle band; before anyone boards only
// the signals, kerbs and the stop in the bay are judged: bends and straights
// are taken briskly.
constexpr Autopilot::Manner kSeated{kGentleSideGrip, 1.2f, 1.4f, 1.4f, 1.2f};
constexpr Autopilot::Manner kEmpty{kSideGrip, 1.6f, 2.2f, 1.8f, 2.0f};
constexpr float kSpeedGain = 0.8f;        // 1/s: asked acceleration per m/s short of the target
constexpr float kPedalGain = 0.6f;        // pedal per (m/s^2 short) per second
constexpr float kAccelSmoothing = 0.15f;  // s: the measured acceleration, steadied
constexpr float kCurveLook = 60.0f;       // m ahead the speed allows for bends
constexpr float kRampSpeed = 3.0f;        // m/s over a bridge, ramps and all
constexpr float kPreview = 2.0f;          // s ahead the gentle speed is read
constexpr float kSlopeOver = 4.0f;        // m over which the gentle speed's fall is read
constexpr float kStill = 0.5f;            // m/s under which the bus counts as stopped (the brake pedal backs it up)
constexpr float kSignalAhead = 30.0f;     // m before a turn the indicator goes on
constexpr float kTurnBack = 0.5f;         // metres short of a cusp that count as there
// The bus freezes as its nose touches the bay's trigger, about this far
// (centre to centre) short of the bay.
constexpr float kFreezeShort = 3.25f;
// Gives way to a road actor this far ahead and this close to the route's
// middle; after waiting this long it drives on (the actor may be waiting too).
constexpr float kYieldAhead = 26.0f;
constexpr float kGentleYieldAhead = 60.0f;  // seen sooner with passengers, to slow gently
constexpr float kGiveWayGap = 14.0f;        // m short of the vehicle given way to
constexpr float kYieldSide = 6.0f;
constexpr float kLongestYield = 10.0f;

glm::vec2 flat(glm::vec3 v) { return {v.x, v.z}; }

bool shown(const platform::SceneObject* object) { return object && object->activeInHierarchy(); }
}  // namespace

void Autopilot::setEnabled(bool on) {
  Autopilot& pilot = platform::Engine::get().service<Autopilot>();
  pilot.enabled_ = on;
  pilot.level_ = {};
  if (!on) platform::ScriptedInput::clear();
}

bool Autopilot::enabled() {
  const Autopilot* pilot = platform::Engine::get().findService<Autopilot>();
  return pilot && pilot->enabled_;
}

void Autopilot::beginFrame() {
  if (!enabled_) return;
  LevelControlling* level = LevelControlling::instance();
  if (!level) return;  // not in a level (the menu, or between scenes)
  if (level_.get() != level) restart(*level);

  UiObjectController* ui = UiObjectController::instance();
  if (!ui) return;
  if (phase_ == Phase::Done) return;
  if (shown(ui->levelCompletePanel) || shown(ui->levelFailPanel) || shown(ui->timeUpPanel)) {
    platform::ScriptedInput::clear();
    phase_ = Phase::Done;
    return;
  }
  // The low-fuel offer waits for the player; stand still meanwhile.
  if (shown(ui->fuelPanel)) {
    platform::ScriptedInput::setDrive(0.0f, 0.0f, 0.0f);
    return;
  }
  switch (phase_) {
    case Phase::Walk:
      if (shown(level->driver) && platform::SceneObject::findWithTag("BusEnterPoint")) {
        walk(*level->driver);
      } else {
        platform::ScriptedInput::setStick(0.0f, 0.0f);
        phase_ = Phase::Board;
      }
      break;
    case Phase::Board:
      if (shown(ui->gamePlayControlsPanel) && shown(level->drivingCam)) {
        readRoute();
        phase_ = Phase::Drive;
      }
      break;
    case Phase::Drive: drive(*level); break;
    case Phase::Done: break;
  }
}

void Autopilot::restart(LevelControlling& level) {
  level_ = platform::Ref<LevelControlling>(level);
  phase_ = Phase::Walk;
  route_.clear();
  arc_.clear();
  ++routeRead_;
  cusps_.clear();
  piece_ = 0;
  segment_ = 0;
  bayAt_ = glm::vec3(1e9f);
  steer_ = stuckFor_ = reverseFor_ = yieldedFor_ = 0.0f;
  asked_ = accel_ = pedal_ = lastMoving_ = 0.0f;
  platform::ScriptedInput::clear();
}

// The stick is read in the soldier's own frame: up walks him forward.
void Autopilot::walk(platform::SceneObject& soldier) {
  const platform::SceneObject* door = platform::SceneObject::findWithTag("BusEnterPoint");
  const platform::Transform& body = soldier.transform();
  glm::vec3 to = door->transform().position() - body.position();
  to.y = 0.0f;
  const float distance = glm::length(to);
  if (distance < 1e-3f) return;
  const glm::vec3 way = to / distance;
  glm::vec2 stick{glm::dot(way, body.right()), glm::dot(way, body.forward())};
  const float push = std::clamp(distance / 10.0f, 0.15f, 0.35f);  // full stick runs 36 m/s
  stick = glm::length(stick) > 1e-4f ? glm::normalize(stick) * push : glm::vec2(0.0f, push);
  platform::ScriptedInput::setStick(stick.x, stick.y);
}

void Autopilot::readRoute() {
  route_.clear();
  arc_.clear();
  ++routeRead_;
  if (const platform::SceneObject* route = platform::SceneObject::find("Route")) {
    for (const platform::Transform* point : route->transform().children()) route_.push_back(point->position());
  }
  float run = 0.0f;
  for (std::size_t i = 0; i < route_.size(); ++i) {
    if (i > 0) run += glm::distance(flat(route_[i]), flat(route_[i - 1]));
    arc_.push_back(run);
  }
  cusps_.clear();
  for (std::size_t i = 1; i + 1 < route_.size(); ++i) {
    const glm::vec2 in = flat(route_[i] - route_[i - 1]), out = flat(route_[i + 1] - route_[i]);
    if (glm::dot(in, out) < -0.5f * glm::length(in) * glm::length(out)) cusps_.push_back(i);
  }
  piece_ = 0;
  segment_ = 0;
  // Switched on with the bus already on its way, it finds where the bus is.
  const LevelControlling* level = level_.get();
  if (const platform::SceneObject* bus = level ? level->selectedBus() : nullptr; bus && route_.size() > 1) {
    project(bus->transform().position(), 0, cusps_.empty() ? route_.size() - 1 : cusps_.front(), &segment_);
  }
  // The bridges' decks as stretches of the route: their ramps knock the bus at speed.
  bridges_.clear();
  for (int i = 0;; ++i) {
    const platform::SceneObject* bridge = platform::SceneObject::find("Bridge" + std::to_string(i));
    const auto* deck = bridge ? bridge->get<platform::Collider>() : nullptr;
    if (!deck || route_.size() < 2) break;
    float half = 0.0f;
    for (const glm::vec3& v : deck->meshVertices) half = std::max(half, std::fabs(v.z));
    std::size_t ignored = 0;
    const float at = project(bridge->transform().position(), 0, route_.size() - 1, &ignored);
    bridges_.push_back({at - half, at + half});
  }
  // The other vehicles on the roads, as a driver sees them.
  actors_.clear();
  for (const auto& object : platform::Engine::get().activeScene().objects()) {
    if (object->get<WayPointHandler>() && object->activeInHierarchy()) actors_.emplace_back(*object);
  }
}

float Autopilot::actorAhead(float s, float range) const {
  float nearest = -1.0f;
  for (const auto& actor : actors_) {
    const platform::SceneObject* car = actor.get();
    if (!car || !car->activeInHierarchy()) continue;
    const glm::vec3 at = car->transform().position();
    std::size_t ignored = 0;
    const std::size_t from = segment_ > 2 ? segment_ - 2 : 0;
    const float along = project(at, from, segment_ + 30, &ignored) - s;
    if (along < 0.0f || along > range || (nearest >= 0.0f && along > nearest)) continue;
    if (glm::distance(flat(at), flat(pointAt(s + along))) < kYieldSide) nearest = along;
  }
  return nearest;
}

float Autopilot::project(glm::vec3 p, std::size_t from, std::size_t to, std::size_t* segment) const {
  float best = 1e30f, at = 0.0f;
  to = std::min(to, route_.size() - 1);
  for (std::size_t i = from; i < to; ++i) {
    const glm::vec2 a = flat(route_[i]), b = flat(route_[i + 1]);
    const glm::vec2 ab = b - a;
    const float length2 = std::max(glm::dot(ab, ab), 1e-6f);
    const float u = std::clamp(glm::dot(flat(p) - a, ab) / length2, 0.0f, 1.0f);
    const float d = glm::distance(flat(p), a + ab * u);
    if (d < best) {
      best = d;
      at = arc_[i] + u * std::sqrt(length2);
      if (segment) *segment = i;
    }
  }
  return at;
}

glm::vec3 Autopilot::pointAt(float s) const {
  const auto it = std::upper_bound(arc_.begin(), arc_.end(), s);
  if (it == arc_.begin()) return route_.front();
  if (it == arc_.end()) return route_.back();
  const std::size_t i = static_cast<std::size_t>(it - arc_.begin()) - 1;
  const float u = (s - arc_[i]) / std::max(arc_[i + 1] - arc_[i], 1e-6f);
  return glm::mix(route_[i], route_[i + 1], u);
}

// How far the road turns (radians) over `length` metres from arc length `from`.
float Autopilot::headingChange(float from, float length) const {
  float most = 0.0f;
  const float start = headingAt(from);
  for (float s = from + 4.0f; s <= from + length; s += 4.0f) {
    most = std::max(most, std::fabs(std::remainder(headingAt(s) - start, 6.2831853f)));
  }
  return most;
}

float Autopilot::headingAt(float s) const {
  const auto bits = std::bit_cast<std::uint32_t>(s);
  Heading& kept = headings_[(bits * 2654435761u) >> 24];
  if (kept.route != routeRead_ || kept.bits != bits) {
    const glm::vec3 d = pointAt(s + 2.0f) - pointAt(s - 2.0f);
    kept = {bits, routeRead_, std::atan2(d.x, -d.z)};
  }
  return kept.value;
}

void Autopilot::drive(LevelControlling& level) {
  platform::SceneObject* bus = level.selectedBus();
  platform::VehicleController* vehicle = level.selectedVehicle();
  UiObjectController* ui = UiObjectController::instance();
  auto* body = bus ? bus->get<platform::RigidBody>() : nullptr;
  const platform::Transform* bay = level.parkingPointObject;
  // Held in a bay, boarding, or no bay marked: hands off the pedals.
  if (!vehicle || !body || body->isKinematic() || !shown(ui->gamePlayControlsPanel) || !bay ||
      !bay->object().activeInHierarchy() || route_.size() < 2) {
    platform::ScriptedInput::setDrive(0.0f, 0.0f, 0.0f);
    stuckFor_ = reverseFor_ = 0.0f;
    pedal_ = asked_ = accel_ = lastMoving_ = 0.0f;
    return;
  }
  const float dt = platform::Time::deltaTime();
  const platform::Transform& pose = bus->transform();
  const float speed = vehicle->speed();
  const bool backing = piece_ % 2 == 1;
  // Passengers ride: driven gently, and the rear axle follows the line, so
  // the rear wheels keep off the kerb inside a turn. Backing up, it always does.
  const bool gentle = RideMonitor::current() != nullptr;
  const platform::VehicleGeometry& geometry = vehicle->geometry;
  const glm::vec3 position = backing || gentle
                                 ? pose.position() - pose.forward() * (geometry.axles.front() + geometry.wheelbase())
                                 : pose.position();

  // Where the bus is on this piece of the route, searched a little around the last place.
  const std::size_t first = piece_ == 0 ? 0 : cusps_[piece_ - 1];
  const bool endsInCusp = piece_ < cusps_.size();
  const std::size_t last = endsInCusp ? cusps_[piece_] : route_.size() - 1;
  const std::size_t from = std::max(segment_ > 2 ? segment_ - 2 : 0, first);
  const float s = project(position, from, std::min(segment_ + 10, last), &segment_);
  if (glm::distance(bay->position(), bayAt_) > 0.5f) {
    bayAt_ = bay->position();
    std::size_t ignored = 0;
    baySpan_ = project(bayAt_, segment_, route_.size(), &ignored);
  }
  const float toBay = baySpan_ - s;
  // This piece ends at the bay, or where the bus stops to change direction.
  const float end = endsInCusp ? std::min(arc_[last], baySpan_) : baySpan_;
  const float toEnd = end - s;

  // Backing off after being stuck: the other way, wheel the other way.
  if (reverseFor_ > 0.0f) {
    reverseFor_ -= dt;
    platform::ScriptedInput::setDrive(backing ? 1.0f : 0.0f, -steer_, backing ? 0.0f : 1.0f);
    return;
  }
  // Stopped where the route turns back: change direction.
  if (endsInCusp && end < baySpan_ && toEnd < kTurnBack + 1.0f && std::fabs(speed) < 0.3f) {
    ++piece_;
    segment_ = last;
    stuckFor_ = 0.0f;
    asked_ = pedal_ = 0.0f;
    return;
  }

  // Pure pursuit on a point ahead along the way the bus goes; past the end
  // of the piece, straight on.
  const float lookAhead = std::clamp(6.0f + 0.7f * std::fabs(speed), 7.0f, 18.0f);
  const float aimAt = s + lookAhead;
  glm::vec3 aim = pointAt(aimAt);
  if (aimAt > end) {
    const bool atBay = end >= baySpan_;
    const glm::vec3 onward =
        atBay ? bay->forward() * (backing ? -1.0f : 1.0f) : glm::normalize(route_[last] - route_[last - 1]);
    aim = (atBay ? bayAt_ : route_[last]) + onward * (aimAt - end);
  }
  const glm::vec3 offset = aim - position;
  const float side = glm::dot(offset, pose.right());
  const float ahead = glm::dot(offset, pose.forward()) * (backing ? -1.0f : 1.0f);
  const float distance2 = std::max(side * side + ahead * ahead, 1.0f);
  const float wheelbase = geometry.wheelbase();
  // The same wheel turns the rear axle's path the same way either direction.
  float steer = std::atan(wheelbase * 2.0f * side / distance2) / std::max(vehicle->steeringLock(), 0.1f);
  if (ahead < 0.0f) steer = side >= 0.0f ? 1.0f : -1.0f;
  steer_ = std::clamp(steer, -1.0f, 1.0f);

  // Speed along the way the bus goes: the straight's limit, the turn ahead,
  // the stop at the bay or where it changes direction.
  const float moving = backing ? -speed : speed;
  const bool stopping = end < baySpan_;
  const Manner& manner = level.passengerNo > 0 ? kSeated : kEmpty;
  // Looked for a little ahead of the bus, since easing onto a slower speed takes time.
  const float preview = std::max(moving, 0.0f) * kPreview;
  // Driven gently, a vehicle to give way to is looked for as far as the bus needs to slow for it.
  const float yieldRange =
      gentle ? std::max(kGentleYieldAhead, kGiveWayGap + preview + moving * moving / (2.0f * manner.slowing))
             : kYieldAhead;
  const float actor = backing ? -1.0f : actorAhead(s, yieldRange);
  yieldedFor_ = actor >= 0.0f && actor <= kYieldAhead ? yieldedFor_ + dt : 0.0f;
  const bool yielding = actor >= 0.0f && yieldedFor_ < kLongestYield;
  float push = 0.0f, brake = 0.0f;
  if (gentle) {
    // Giving way, the bus slows to a stop short of the other vehicle as gently as anywhere.
    const auto wantedAt = [&](float ahead) {
      float v = gentleSpeed(s + ahead, ahead, toEnd - ahead, toBay - ahead, backing, stopping, manner);
      if (yielding) {
        v = std::min(v, std::sqrt(2.0f * manner.slowing * std::max(actor - kGiveWayGap - ahead, 0.0f)));
      }
      return v;
    };
    const float target = wantedAt(preview);
    // Slowing along the way wanted asks for that slowing outright, not only once the bus lags behind it.
    const float slope = std::min(wantedAt(preview + kSlopeOver) - target, 0.0f) / kSlopeOver;
    gentlePedals(target, std::max(moving, 0.0f) * slope, moving, dt, manner, push, brake);
    if (stopping && toEnd < kTurnBack + 1.0f) {
      push = 0.0f;
      brake = std::max(brake, 0.5f);
      pedal_ = -brake;
    }
    // A vehicle come out too close to stop for gently: better hard braking than a crash.
    if (yielding && moving > kStill && actor - kGiveWayGap < moving * moving / (2.0f * manner.mostSlowing)) {
      push = 0.0f;
      brake = 1.0f;
      pedal_ = -1.0f;
      asked_ = -manner.mostSlowing;
    }
  } else {
    briskPedals(briskSpeed(s, toEnd, toBay, backing, stopping), moving, push, brake);
    if (yielding || (stopping && toEnd < kTurnBack + 1.0f)) {
      push = 0.0f;
      brake = 1.0f;
    }
  }

  // Pushing without moving for a while: back off and try again.
  stuckFor_ = push > 0.2f && std::fabs(speed) < 0.3f ? stuckFor_ + dt : 0.0f;
  if (stuckFor_ > 2.5f) {
    stuckFor_ = 0.0f;
    reverseFor_ = 2.0f;
    pedal_ = asked_ = 0.0f;
  }
  if (gentle) signal(*vehicle, backing ? -1.0f : s);
  // Backing up, the brake pedal drives and the accelerator brakes.
  if (backing) std::swap(push, brake);
  platform::ScriptedInput::setDrive(push, steer_, brake);
}

// Signals each of the route's turns from kSignalAhead before it until it is
// driven, tapping the dashboard's indicator buttons as a player would.
void Autopilot::signal(const platform::VehicleController& vehicle, float s) {
  using Indicator = platform::VehicleController::Indicator;
  const RideMonitor* ride = RideMonitor::current();
  if (!ride) return;
  Indicator wanted = Indicator::Off;
  for (const RouteTurns::Turn& turn : ride->score().turns()) {
    if (s >= turn.from - kSignalAhead && s < turn.to) {
      wanted = turn.left ? Indicator::Left : Indicator::Right;
      break;
    }
  }
  const Indicator now = vehicle.indicator();
  if (now == wanted) return;
  // The side wanted switches it on (and the other off); the side on switches it off.
  const Indicator side = wanted == Indicator::Off ? now : wanted;
  const char* name = side == Indicator::Left    ? "LeftIndicatorBtn"
                     : side == Indicator::Right ? "RightIndicatorBtn"
                                                : "HazardBtn";
  platform::SceneObject* object = platform::SceneObject::find(name);
  auto* button = object && object->activeInHierarchy() ? object->get<platform::Button>() : nullptr;
  if (!button) return;
  button->press();
  button->release(true);
}

float Autopilot::briskSpeed(float s, float toEnd, float toBay, bool backing, bool stopping) const {
  float target = backing ? kReverseSpeed : kTopSpeed;
  const float turn = headingChange(s, std::min(30.0f, std::max(toEnd, 4.0f)));
  if (turn > 0.05f) target = std::min(target, std::sqrt(kSideGrip * 30.0f / turn));
  target = std::min(target, kBayCreep + std::sqrt(2.0f * kApproachDecel * std::max(toBay - kFreezeShort, 0.0f)));
  if (stopping) target = std::min(target, std::sqrt(2.0f * kPullUpDecel * std::max(toEnd - kTurnBack, 0.0f)));
  return target;
}

void Autopilot::briskPedals(float target, float moving, float& push, float& brake) const {
  const float error = target - moving;
  if (error > -0.5f) {
    push = std::clamp(0.25f + 0.3f * error, 0.0f, 1.0f);
  } else if (error < -1.5f && moving > 1.0f) {
    brake = std::clamp(0.3f * (-error - 1.5f), 0.0f, 1.0f);
  }
}

float Autopilot::gentleSpeed(float s, float behind, float toEnd, float toBay, bool backing, bool stopping,
                             const Manner& manner) const {
  float target = backing ? kGentleReverse : kGentleTopSpeed;
  // Each bend ahead, by how sharply it turns over 8 m, with room to slow for it.
  for (float ahead = 0.0f; ahead <= std::min(kCurveLook, std::max(toEnd, 0.0f)); ahead += 2.0f) {
    const float bend = headingChange(s + ahead - 4.0f, 8.0f) / 8.0f;  // 1/m
    if (bend < 1e-3f) continue;
    target = std::min(target, std::sqrt(manner.grip / bend + 2.0f * manner.slowing * ahead));
  }
  // Onto a bridge and over it slowly, until the bus itself is off it.
  for (const auto& [from, to] : bridges_) {
    const float ahead = std::max(from - s, 0.0f);
    if (s - behind < to && ahead <= kCurveLook) {
      target = std::min(target, std::sqrt(kRampSpeed * kRampSpeed + 2.0f * manner.slowing * ahead));
    }
  }
  target = std::min(target, kGentleCreep +
                                std::sqrt(2.0f * kGentleApproach * std::max(toBay - kFreezeShort - kCreepFor, 0.0f)));
  if (stopping) target = std::min(target, std::sqrt(2.0f * kGentlePullUp * std::max(toEnd - kTurnBack, 0.0f)));
  return target;
}

// The acceleration asked for follows the speed wanted, its change held to a
// gentle jerk; the pedal is eased towards what gives it.
void Autopilot::gentlePedals(float target, float slowing, float moving, float dt, const Manner& manner, float& push,
                             float& brake) {
  const float measured = dt > 0.0f ? (moving - lastMoving_) / dt : 0.0f;
  lastMoving_ = moving;
  accel_ += (measured - accel_) * dt / (kAccelSmoothing + dt);
  const float wanted = std::clamp(kSpeedGain * (target - moving) + slowing, -manner.mostSlowing, manner.mostGain);
  asked_ += std::clamp(wanted - asked_, -manner.jerk * dt, manner.jerk * dt);
  pedal_ = std::clamp(pedal_ + kPedalGain * (asked_ - accel_) * dt, -1.0f, 1.0f);
  // Rolling gently to a stop, the last of the speed is let go on the brake alone.
  if (target < 0.3f && moving < 0.5f) pedal_ = std::min(pedal_, -0.3f);
  push = std::max(pedal_, 0.0f);
  brake = std::max(-pedal_, 0.0f);
}
