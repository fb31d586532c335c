#include "platform/vehicle/VehicleController.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/SteeringMode.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/Drivetrain.h"
#include "platform/vehicle/EngineSound.h"

namespace platform {

namespace {

constexpr float kStandstill = 0.5f;               // m/s: below this the brake pedal may engage reverse
constexpr float kReverseHold = 0.4f;              // s of brake at a standstill before reverse engages
constexpr float kSuspensionRest = 0.35f;          // m
constexpr float kSuspensionTravel = 0.3f;         // m
constexpr float kSteerRate = 2.5f;                // rad/s the front wheels turn at
constexpr float kHighSpeedSteerShare = 0.3f;      // lock left at top speed
constexpr float kRollInfluence = 0.05f;           // side grip acts near the centre of mass: no tipping
constexpr float kAntiRollPerKg = 20.0f;           // N per metre of left/right travel difference, per kg
constexpr float kRollingResistance = 0.015f;      // brake share when coasting
constexpr float kScrubGrips = 0.8f;               // m/s sideways at a tyre still taken up by its flex
constexpr float kScrubSlides = 1.5f;              // m/s more, and it slides outright
constexpr float kHissAfterSpeed = 3.0f;           // m/s: a stop from at least this speed hisses
constexpr float kThumpFrom = 1.5f;                // m/s of impact below which nothing is heard
constexpr float kThumpFull = 10.0f;               // m/s of impact heard at full volume
constexpr float kSoundReferenceMass = 9000.0f;    // kg: the bus whose engine sounds as recorded
constexpr float kSoundReferenceTopSpeed = 22.0f;  // m/s: its top speed

btVector3 bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }

// Wheels look for ground through the physics world: solids only, never the bus itself.
// Bullet keeps no word of what a wheel stands on, so the rays do: the
// vehicle casts its wheels in order, every update.
class WheelRays : public btVehicleRaycaster {
 public:
  WheelRays(PhysicsWorld& world, const RigidBody& self) : world_(world), self_(self) {}
  void setWheels(std::size_t wheels) { ground_.assign(wheels, nullptr); }
  const std::vector<const Collider*>& ground() const { return ground_; }

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    const glm::vec3 a(from.x(), from.y(), from.z());
    const glm::vec3 b(to.x(), to.y(), to.z());
    const float length = glm::distance(a, b);
    const auto hit = world_.raycast(a, b - a, length, &self_);
    const Collider* stood = hit ? hit->collider : nullptr;
    if (!ground_.empty()) ground_[cast_++ % ground_.size()] = stood;
    if (!hit) return nullptr;
    result.m_hitPointInWorld = bt(hit->point);
    result.m_hitNormalInWorld = bt(hit->normal);
    result.m_distFraction = hit->distance / length;
    return hit->collider;
  }

 private:
  PhysicsWorld& world_;
  const RigidBody& self_;
  std::vector<const Collider*> ground_;
  std::size_t cast_ = 0;
};

AudioSource& makeSource(SceneObject& parent, const char* name, const char* clip, bool loop) {
  SceneObject& holder = SceneObject::create(name, &parent);
  auto& source = holder.add<AudioSource>();
  source.clip = SoundBank::get(clip);
  source.loop = loop;
  source.spatial = true;
  return source;
}

void playWhile(AudioSource* source, bool on) {
  if (!source) return;
  if (on && !source->isPlaying()) source->play();
  if (!on && source->isPlaying()) source->stop();
}

}  // namespace

struct VehicleController::Physics {
  PhysicsWorld* world = nullptr;
  RigidBody* body = nullptr;
  std::unique_ptr<WheelRays> rays;
  std::unique_ptr<btRaycastVehicle> vehicle;
  bool inWorld = false;
  Drivetrain drivetrain;
  float steering = 0.0f;          // front wheel angle, radians, positive to the left
  float heldAtStandstill = 0.0f;  // s the brake has been held at a standstill
  float skid = 0.0f;              // 0 gripping .. 1 sliding
  bool rolledSinceHiss = false;   // the air brake hisses once per stop
  bool hissDue = false;
  bool onGround = false;
  glm::vec3 velocityBefore{0.0f};  // at the start of this fixed step
  std::vector<float> spin;
  float radius = 0.5f;
};

namespace {
struct VehicleSounds {
  EngineSound* engine = nullptr;
  AudioSource* skid = nullptr;
  AudioSource* reverse = nullptr;
  AudioSource* indicator = nullptr;
  AudioSource* airBrake = nullptr;
  AudioSource* rolling = nullptr;
  AudioSource* impact = nullptr;
};

// The sources under "All Audio Sources", found by name so a scene copy works too.
VehicleSounds soundsOf(const SceneObject& bus) {
  VehicleSounds s;
  SceneObject* root = bus.child("All Audio Sources");
  if (!root) return s;
  auto find = [&](const char* name) {
    SceneObject* o = root->child(name);
    return o ? o->get<AudioSource>() : nullptr;
  };
  SceneObject* engine = root->child("Engine");
  s.engine = engine ? engine->get<EngineSound>() : nullptr;
  s.skid = find("Skid");
  s.reverse = find("Reverse Beep");
  s.indicator = find("Indicator");
  s.airBrake = find("Air Brake");
  s.rolling = find("Rolling");
  s.impact = find("Impact");
  return s;
}
}  // namespace

int VehicleController::steeringMode() { return SteeringMode::current(); }
bool VehicleController::setSteeringMode(int mode) { return SteeringMode::set(mode); }

VehicleController::VehicleController() = default;
VehicleController::~VehicleController() { onDestroy(); }

void VehicleController::onCreate() {
  SceneObject& sounds = SceneObject::create("All Audio Sources", &object());
  makeSource(sounds, "Engine", "engine", true).object().add<EngineSound>();
  makeSource(sounds, "Skid", "skid", true);
  makeSource(sounds, "Reverse Beep", "reverse-beep", true);
  makeSource(sounds, "Indicator", "indicator", true);
  makeSource(sounds, "Air Brake", "air-brake", false);
  makeSource(sounds, "Rolling", "rolling", true);
  makeSource(sounds, "Impact", "impact", false);
}

void VehicleController::onEnable() {
  if (physics_ && physics_->vehicle && !physics_->inWorld) {
    physics_->world->dynamics().addAction(physics_->vehicle.get());
    physics_->inWorld = true;
  }
}

void VehicleController::onDisable() {
  if (physics_ && physics_->inWorld) {
    physics_->world->dynamics().removeAction(physics_->vehicle.get());
    physics_->inWorld = false;
  }
}

void VehicleController::onDestroy() {
  onDisable();
  physics_.reset();
}

void VehicleController::build() {
  auto* body = object().get<RigidBody>();
  if (!body || !body->isActiveAndEnabled()) return;
  PhysicsWorld& world = Engine::get().service<PhysicsWorld>();
  btRigidBody* chassis = world.bodyHandle(*body);
  if (!chassis) return;

  const VehicleGeometry& g = geometry;
  // A low centre of mass, near the axles, keeps a tall bus on its wheels.
  const float bottom = g.bodyBottom();
  body->centerOfMass = {g.bodyCentre.x, bottom + 0.15f, g.bodyCentre.z};
  body->mass = tuning.mass;

  auto p = std::make_unique<Physics>();
  p->world = &world;
  p->body = body;
  p->radius = g.wheelRadius;
  p->rays = std::make_unique<WheelRays>(world, *body);
  btRaycastVehicle::btVehicleTuning wheelTuning;
  p->vehicle = std::make_unique<btRaycastVehicle>(wheelTuning, chassis, p->rays.get());
  p->vehicle->setCoordinateSystem(0, 1, 2);

  const int wheels = g.wheelCount();
  for (int i = 0; i < wheels; ++i) {
    glm::vec3 local = g.wheelPosition(i);
    local.y = bottom + 0.1f;
    p->vehicle->addWheel(bt(local - body->centerOfMass), btVector3(0, -1, 0), btVector3(-1, 0, 0), kSuspensionRest,
                         p->radius, wheelTuning, i < 2);
  }
  p->spin.assign(static_cast<std::size_t>(wheels), 0.0f);
  p->rays->setWheels(static_cast<std::size_t>(wheels));
  chassis->setActivationState(DISABLE_DEACTIVATION);
  physics_ = std::move(p);
  onEnable();
}

// Suspension and grip follow the tuning, which the game may change at any time.
void VehicleController::tuneWheels() {
  btRaycastVehicle& v = *physics_->vehicle;
  const int wheels = v.getNumWheels();
  const float perWheel = 4.0f / static_cast<float>(wheels);  // the same sag with six wheels
  const float stiffness = 30.0f * perWheel;
  for (int i = 0; i < wheels; ++i) {
    btWheelInfo& w = v.getWheelInfo(i);
    w.m_suspensionStiffness = stiffness;
    w.m_wheelsDampingCompression = 0.45f * std::sqrt(stiffness);
    w.m_wheelsDampingRelaxation = 0.65f * std::sqrt(stiffness);
    w.m_maxSuspensionTravelCm = kSuspensionTravel * 100.0f;
    w.m_maxSuspensionForce = tuning.mass * 9.81f * 4.0f;
    w.m_frictionSlip = tuning.wheelFriction;
    w.m_rollInfluence = kRollInfluence;
  }
}

// Anti-roll bars: push down the wheel that lifts, up the one that sinks.
void VehicleController::antiRoll() {
  btRaycastVehicle& v = *physics_->vehicle;
  const int wheels = v.getNumWheels();
  btRigidBody* chassis = v.getRigidBody();
  const btVector3 up = chassis->getWorldTransform().getBasis() * btVector3(0, 1, 0);
  for (int i = 0; i + 1 < wheels; i += 2) {
    const btWheelInfo& left = v.getWheelInfo(i);
    const btWheelInfo& right = v.getWheelInfo(i + 1);
    if (!left.m_raycastInfo.m_isInContact && !right.m_raycastInfo.m_isInContact) continue;
    const float f =
        (left.m_raycastInfo.m_suspensionLength - right.m_raycastInfo.m_suspensionLength) * kAntiRollPerKg * tuning.mass;
    const btVector3 centre = chassis->getCenterOfMassPosition();
    if (left.m_raycastInfo.m_isInContact) chassis->applyForce(-up * f, left.m_raycastInfo.m_contactPointWS - centre);
    if (right.m_raycastInfo.m_isInContact) chassis->applyForce(up * f, right.m_raycastInfo.m_contactPointWS - centre);
  }
}

void VehicleController::drive(const DriveInput& input) {
  Physics& p = *physics_;
  btRaycastVehicle& v = *p.vehicle;
  Drivetrain& d = p.drivetrain;
  const float dt = Time::fixedDeltaTime;
  const float v0 = speed();
  const float forwardPedal = std::clamp(input.throttle, 0.0f, 1.0f);
  const float backPedal = std::clamp(input.brake, 0.0f, 1.0f);

  // Reverse and drive are changed only near a standstill; reverse only once
  // the brake is held there, so braking to a stop does not roll back.
  const bool holding = d.gear() >= 0 && backPedal > 0.0f && forwardPedal <= 0.0f && v0 < kStandstill;
  p.heldAtStandstill = holding ? p.heldAtStandstill + dt : 0.0f;
  if (p.heldAtStandstill >= kReverseHold) d.engage(-1);
  if (d.gear() < 0 && forwardPedal > 0.0f && v0 > -kStandstill) d.engage(1);
  if (d.gear() == 0 && forwardPedal > 0.0f) d.engage(1);
  d.update(v0, tuning);

  const bool reversing = d.gear() < 0;
  float pedal = reversing ? backPedal : forwardPedal;
  const float brake = reversing ? forwardPedal : backPedal;
  if (fuelTank <= 0.0f) pedal = 0.0f;                                       // an empty tank pulls nothing
  const float force = d.force(pedal, tuning) * (reversing ? 1.0f : -1.0f);  // Bullet's wheel forward is +Z
  throttle_ = pedal;
  brake_ = brake;

  const int wheels = v.getNumWheels();
  const int driven = wheels - 2;  // every rear wheel
  const float coast = pedal <= 0.0f && brake <= 0.0f ? kRollingResistance : 0.0f;
  // The tuning's brake force is per wheel of a four-wheeler: six share it.
  const float perWheel = 4.0f / static_cast<float>(wheels);
  const float brakeImpulse = (std::max(brake, coast) * tuning.brakeForce * perWheel) * dt;
  for (int i = 0; i < wheels; ++i) {
    const bool rearWheel = i >= 2;
    v.applyEngineForce(rearWheel ? force / static_cast<float>(driven) : 0.0f, i);
    float wheelBrake = brakeImpulse;
    if (input.handbrake && rearWheel) wheelBrake = std::max(wheelBrake, 2.0f * tuning.brakeForce * perWheel * dt);
    v.setBrake(wheelBrake, i);
  }

  // Less lock at speed, turned at a steady rate so a tap is not a jerk.
  const float lock = steeringLock();
  const float target = -std::clamp(input.steer, -1.0f, 1.0f) * lock;
  p.steering += std::clamp(target - p.steering, -kSteerRate * dt, kSteerRate * dt);
  v.setSteeringValue(p.steering, 0);
  v.setSteeringValue(p.steering, 1);

  // Fuel goes while the engine pulls, by distance: a light foot saves some,
  // not most (an engine under any load burns).
  const float load = pedal > 0.0f ? 0.35f + 0.65f * pedal : 0.0f;
  fuelTank = std::max(0.0f, fuelTank - tuning.fuelPerMetre * load * std::abs(v0) * dt);

  // Slip: a tyre past its grip (Bullet's skid share), or one scrubbing
  // sideways over the ground faster than a tyre's flex can take up.
  float grip = 1.0f;
  float scrub = 0.0f;
  btRigidBody& chassis = *v.getRigidBody();
  for (int i = 0; i < wheels; ++i) {
    const btWheelInfo& w = v.getWheelInfo(i);
    if (!w.m_raycastInfo.m_isInContact) continue;
    grip = std::min(grip, static_cast<float>(w.m_skidInfo));
    const btVector3 at = w.m_raycastInfo.m_contactPointWS - chassis.getCenterOfMassPosition();
    const btVector3 axle = w.m_worldTransform.getBasis().getColumn(v.getRightAxis());
    scrub = std::max(scrub, static_cast<float>(std::abs(chassis.getVelocityInLocalPoint(at).dot(axle))));
  }
  const float sideways = std::clamp((scrub - kScrubGrips) / kScrubSlides, 0.0f, 1.0f);
  p.skid = std::abs(v0) > 2.0f ? std::max(1.0f - grip, sideways) : 0.0f;
  p.onGround = false;
  for (int i = 0; i < wheels; ++i) p.onGround = p.onGround || v.getWheelInfo(i).m_raycastInfo.m_isInContact;

  // Braked to rest from a real run: the valve lets its air go.
  if (std::abs(v0) > kHissAfterSpeed) p.rolledSinceHiss = true;
  if (p.rolledSinceHiss && brake > 0.0f && std::abs(v0) < kStandstill) {
    p.rolledSinceHiss = false;
    p.hissDue = true;
  }
}

namespace {
std::string& toldPlayerTag() {
  static std::string tag;
  return tag;
}
}  // namespace

void VehicleController::setPlayerTag(std::string tag) { toldPlayerTag() = std::move(tag); }

const std::string& VehicleController::playerTag() { return toldPlayerTag(); }

void VehicleController::fixedUpdate() {
  if (!physics_) build();
  if (!physics_) return;
  physics_->body->mass = tuning.mass;
  physics_->velocityBefore = physics_->body->velocity();
  tuneWheels();
  antiRoll();
  DriveInput input;
  if (input_) {
    input = *input_;
  } else if (!playerTag().empty() && object().compareTag(playerTag())) {
    input = DriveInput::current();  // read even when ignored, so a replay's tape keeps one read a step
  }
  const bool live = acceptsInput && (!controls || controls->activeInHierarchy());
  drive(live ? input : DriveInput{});
}

void VehicleController::update() {
  if (!physics_) return;
  updateWheels();
  updateSounds();
}

void VehicleController::updateWheels() {
  Physics& p = *physics_;
  const float roll = speed() * Time::deltaTime() / p.radius;
  for (std::size_t i = 0; i < p.spin.size(); ++i) {
    p.spin[i] = std::fmod(p.spin[i] - roll, 6.2831853f);
    if (i >= wheelVisuals.size() || !wheelVisuals[i]) continue;
    const float steer = i < 2 ? p.steering : 0.0f;
    wheelVisuals[i]->transform().setLocalRotation(glm::angleAxis(steer, glm::vec3(0, 1, 0)) *
                                                  glm::angleAxis(p.spin[i], glm::vec3(1, 0, 0)));
  }
}

void VehicleController::updateSounds() {
  const VehicleSounds s = soundsOf(object());
  const float revs = physics_->drivetrain.revs();
  if (s.engine) {
    // Heavier buses carry bigger, slower-turning engines; faster ones rev higher.
    s.engine->pitchScale = std::sqrt(kSoundReferenceMass / std::max(tuning.mass, 1000.0f)) *
                           std::pow(std::max(tuning.topSpeed, 1.0f) / kSoundReferenceTopSpeed, 0.3f);
    s.engine->follow(revs, throttle_, gear(), maxEngineSoundVolume);
  }
  if (s.skid) {
    s.skid->volume = maxEngineSoundVolume * std::min(physics_->skid * 2.0f, 1.0f);
    playWhile(s.skid, physics_->skid > 0.1f);
  }
  if (s.rolling) {
    if (s.rolling->clip->name != groundSound) s.rolling->clip = SoundBank::get(groundSound);
    const float share = std::clamp(std::abs(speed()) / std::max(tuning.topSpeed, 1.0f), 0.0f, 1.0f);
    s.rolling->volume = maxEngineSoundVolume * 0.35f * share;
    s.rolling->pitch = 0.7f + 0.6f * share;
    playWhile(s.rolling, physics_->onGround && std::abs(speed()) > kStandstill);
  }
  if (physics_->hissDue && s.airBrake) {
    s.airBrake->volume = maxEngineSoundVolume;
    s.airBrake->play();
  }
  physics_->hissDue = false;
  playWhile(s.reverse, gear() < 0);
  // A game that hooks the indicator buttons plays its own tick; two would clash.
  const bool gameTicks = onLeftIndicator || onRightIndicator || onHazard;
  playWhile(s.indicator, indicator_ != Indicator::Off && !gameTicks);
}

float VehicleController::skid() const { return physics_ ? physics_->skid : 0.0f; }

std::vector<const Collider*> VehicleController::wheelGround() const {
  return physics_ && physics_->rays ? physics_->rays->ground() : std::vector<const Collider*>{};
}

void VehicleController::onCollisionEnter(Collision& collision) {
  // The contact is reported after the solver has stopped the bodies, so
  // the knock is also measured by how much this step changed the bus's velocity.
  const float jolt = physics_ ? glm::length(physics_->body->velocity() - physics_->velocityBefore) : 0.0f;
  const float impact = std::max(glm::length(collision.relativeVelocity), jolt);
  if (impact < kThumpFrom) return;
  const float strength = std::clamp((impact - kThumpFrom) / (kThumpFull - kThumpFrom), 0.15f, 1.0f);
  impact_ = std::max(impact_, strength);  // the driving camera shakes by it
  const VehicleSounds s = soundsOf(object());
  if (!s.impact) return;
  s.impact->volume = strength;                // a crash is heard over the engine
  s.impact->pitch = 1.1f - 0.25f * strength;  // harder knocks ring deeper
  s.impact->play();
}

float VehicleController::speed() const {
  if (!physics_) return 0.0f;
  return glm::dot(physics_->body->velocity(), transform().forward());
}

float VehicleController::steering() const { return physics_ ? physics_->steering : 0.0f; }
float VehicleController::steeringLock() const {
  const float share = std::clamp(std::abs(speed()) / std::max(tuning.topSpeed, 1.0f), 0.0f, 1.0f);
  return tuning.maxSteerAngle * (1.0f - (1.0f - kHighSpeedSteerShare) * share);
}

float VehicleController::speedKmh() const { return std::abs(speed()) * 3.6f; }
int VehicleController::gear() const { return physics_ ? physics_->drivetrain.gear() : 0; }
float VehicleController::revs() const { return physics_ ? physics_->drivetrain.revs() : 0.0f; }

void VehicleController::setIndicator(Indicator state) { indicator_ = state; }

float VehicleController::takeImpact() { return std::exchange(impact_, 0.0f); }

namespace {
void press(VehicleController& v, const std::function<void()>& hook, VehicleController::Indicator own) {
  if (!v.isActiveAndEnabled()) return;
  if (hook) {
    hook();
    return;
  }
  v.setIndicator(v.indicator() == own ? VehicleController::Indicator::Off : own);
}
}  // namespace

void VehicleController::leftIndicatorButton() { press(*this, onLeftIndicator, Indicator::Left); }
void VehicleController::rightIndicatorButton() { press(*this, onRightIndicator, Indicator::Right); }
void VehicleController::hazardButton() { press(*this, onHazard, Indicator::All); }

}  // namespace platform
