#include "platform/vehicle/VehicleCamera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/InputTape.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/PlayerOptions.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/VehicleController.h"

namespace platform {

namespace {
VehicleCamera::View currentView = VehicleCamera::View::ChaseNear;

// The options file names the views in the same order.
using StoredView = PlayerOptions::CameraView;
static_assert(static_cast<int>(StoredView::ChaseNear) == static_cast<int>(VehicleCamera::View::ChaseNear) &&
              static_cast<int>(StoredView::ChaseFar) == static_cast<int>(VehicleCamera::View::ChaseFar) &&
              static_cast<int>(StoredView::Cockpit) == static_cast<int>(VehicleCamera::View::Cockpit) &&
              static_cast<int>(StoredView::TopDown) == static_cast<int>(VehicleCamera::View::TopDown));

constexpr float kNearest = 2.0f;        // m: the closest a pull-in brings the camera
constexpr float kReverseSpeed = -0.5f;  // m/s: slower than this backwards frames the ground behind
constexpr float kReverseBlend = 2.5f;   // 1/s towards or away from the reversing framing
// Degrees above the road the reversing framing may look down from.
constexpr float kLowestRise = 30.0f;
constexpr float kSteepestRise = 60.0f;
constexpr float kAimInto = 0.4f;           // of the road kept in sight behind the tail, where the reversing view aims
constexpr float kFarthestFraming = 80.0f;  // m: no bus needs the reversing framing farther off
constexpr float kShakeFade = 4.0f;         // 1/s
constexpr float kShakeSize = 0.35f;        // m at full strength
// m from the origin to the tail of the bus the chase distances are set for;
// another bus moves the chase by what its tail lies farther or nearer, so
// every bus is seen from as far behind its tail.
constexpr float kTailReference = 5.0f;

// The target's body box: its first solid box collider.
const Collider* bodyBox(const SceneObject& t) {
  for (Collider* c : t.getAll<Collider>()) {
    if (!c->isTrigger && c->shape == Collider::Shape::Box) return c;
  }
  return nullptr;
}

// m from the target's origin back to the tail of its body box.
float tailBehindOrigin(const SceneObject& t) {
  const Collider* body = bodyBox(t);
  if (!body) return 0.0f;
  const glm::vec3 scale = t.transform().lossyScale();
  return body->center.z * scale.z + std::abs(body->size.z * scale.z) * 0.5f;
}

float wrapDegrees(float d) {
  d = std::fmod(d + 180.0f, 360.0f);
  return (d < 0.0f ? d + 360.0f : d) - 180.0f;
}

float ease(float rate) { return 1.0f - std::exp(-rate * Time::deltaTime()); }

glm::vec3 flatForward(const Transform& t) {
  glm::vec3 f = t.forward();
  f.y = 0.0f;
  return glm::length(f) > 1e-4f ? glm::normalize(f) : kForward;
}
}  // namespace

VehicleCamera::View VehicleCamera::view() { return currentView; }
void VehicleCamera::setView(View view) { currentView = view; }
void VehicleCamera::restoreView() { currentView = static_cast<View>(PlayerOptions::get()->cameraView); }

void VehicleCamera::nextView() {
  currentView = static_cast<View>((static_cast<int>(currentView) + 1) % kViews);
  // A replay's camera presses were the recorded player's choice, not this one's.
  if (InputTape::mode() == InputTape::Mode::Playing) return;
  PlayerOptions options = *PlayerOptions::get();
  options.cameraView = static_cast<StoredView>(currentView);
  PlayerOptions::save(options);
}

// A camera switched on (again) starts right behind the bus, not where it was.
void VehicleCamera::onEnable() {
  placed_ = false;
  reversing_ = 0.0f;
}

void VehicleCamera::shake(float strength) {
  if (PlayerOptions::get()->reduceMotion) return;
  shake_ = std::max(shake_, std::clamp(strength, 0.0f, 1.0f));
}

void VehicleCamera::readViewInput() {
  // Watching a replay, these keys turn the watcher's camera, not the game's.
  if (InputTape::mode() == InputTape::Mode::Playing) return;
  const bool y = Input::buttonHeld(GamepadButton::Y);
  if (Input::keyPressed(Key::C) || (y && !gamepadY_)) nextView();
  gamepadY_ = y;
}

void VehicleCamera::lateUpdate() {
  readViewInput();
  SceneObject* t = target.get();
  if (cockpitOnly && cockpitOnly->activeSelf() != (currentView == View::Cockpit)) {
    cockpitOnly->setActive(currentView == View::Cockpit);
  }
  if (!t) return;
  if (auto* vehicle = t->get<VehicleController>()) shake(vehicle->takeImpact());

  const Transform& bus = t->transform();
  switch (currentView) {
    case View::ChaseNear: chase(*t, nearChase); break;
    case View::ChaseFar: chase(*t, farChase); break;
    case View::Cockpit:
      transform().setPosition(bus.position() + bus.rotation() * cockpitEye);
      transform().setRotation(bus.rotation() * glm::angleAxis(glm::radians(-6.0f), kRight));
      placed_ = false;
      break;
    case View::TopDown: {
      const glm::vec3 ahead = flatForward(bus);
      transform().setPosition(bus.position() + kUp * topDownHeight - ahead * 4.0f);
      transform().lookAt(bus.position() + ahead * 6.0f, ahead);
      placed_ = false;
      break;
    }
  }
  if (shake_ > 0.001f) {
    const double time = Time::unscaledTime();
    const glm::vec3 wobble{std::sin(time * 47.0), std::sin(time * 59.0 + 1.3), std::sin(time * 53.0 + 2.1)};
    transform().setPosition(transform().position() + wobble * (shake_ * kShakeSize));
    shake_ *= 1.0f - ease(kShakeFade);
  }
}

void VehicleCamera::chase(SceneObject& t, const Chase& setting) {
  const Transform& bus = t.transform();
  const glm::vec3 forward = bus.forward();
  const glm::vec2 flat(forward.x, forward.z);
  const float busHeading = glm::length(flat) > 1e-4f ? headingOf(forward) : heading_;
  const auto* vehicle = t.get<VehicleController>();
  const bool backing = vehicle && vehicle->speed() < kReverseSpeed;
  if (!placed_) {
    heading_ = busHeading;
    pulled_ = 0.0f;
    placed_ = true;
  } else {
    // Framerate-independent easing of the heading, the short way round.
    heading_ = wrapDegrees(heading_ + wrapDegrees(busHeading - heading_) * ease(turnSpeed));
    reversing_ += ((backing ? 1.0f : 0.0f) - reversing_) * ease(kReverseBlend);
  }
  const float distance = setting.distance + tailBehindOrigin(t) - kTailReference;
  const glm::vec3 behind = fromHeading(heading_) * kForward;
  const glm::vec3 pivot = bus.position() + kUp * lookHeight;
  glm::vec3 desired = bus.position() - behind * distance + kUp * setting.height;
  const float speed = vehicle ? std::max(vehicle->speed(), 0.0f) : 0.0f;
  const glm::vec3 ahead = flatForward(bus);
  glm::vec3 look = pivot + ahead * (lookAhead + std::min(speed * 0.5f, 8.0f)) - kUp * aimBelow;
  if (reversing_ > 1e-3f) {
    const Framing back = reverseFraming(t, setting.distance / nearChase.distance);
    desired = glm::mix(desired, back.position, reversing_);
    look = glm::mix(look, back.look, reversing_);
  }
  glm::vec3 position = pivot + (desired - pivot) * (pullIn(t, pivot, desired) / glm::distance(pivot, desired));
  keepOutOfBody(t, position);
  transform().setPosition(position);
  transform().lookAt(look);
}

VehicleCamera::Framing VehicleCamera::reverseFraming(const SceneObject& t, float farther) const {
  const Transform& bus = t.transform();
  const glm::quat rotation = bus.rotation();
  const Collider* body = bodyBox(t);
  const glm::vec3 scale = bus.lossyScale();
  const glm::vec3 centre = bus.position() + rotation * (body ? body->center * scale : glm::vec3(0.0f, 1.5f, 0.0f));
  const glm::vec3 half = body ? glm::abs(body->size * scale) * 0.5f : glm::vec3(1.25f, 1.5f, 5.0f);
  // The body's corners, and the road behind the tail at the floor's height.
  std::vector<glm::vec3> shown;
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 sign{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f};
    shown.push_back(centre + rotation * (half * sign));
  }
  for (const float side : {-1.0f, 1.0f}) {
    shown.push_back(centre + rotation * glm::vec3(side * half.x, -half.y, half.z + kRoadBehind));
  }
  // Aimed at the road a little behind the tail, where the bus is going;
  // the distance then takes in its nose too.
  const glm::vec3 aim = centre + rotation * glm::vec3(0.0f, -half.y, half.z + kRoadBehind * kAimInto);

  const Camera* lens = object().get<Camera>();
  const float tanUp = std::tan(glm::radians((lens ? lens->fieldOfView : 60.0f) * 0.5f));
  const glm::vec2 window = Input::windowSize();
  const float aspect = window.x > 0.0f && window.y > 0.0f ? window.x / window.y : 16.0f / 9.0f;
  const glm::vec3 behind = fromHeading(heading_) * kForward;
  const auto fits = [&](glm::vec3 eye) {
    const glm::vec3 f = glm::normalize(aim - eye);
    const glm::vec3 r = glm::normalize(glm::cross(f, kUp));
    const glm::vec3 u = glm::cross(r, f);
    for (const glm::vec3& p : shown) {
      const glm::vec3 v = p - eye;
      const float depth = glm::dot(v, f);
      if (depth <= kNearest) return false;
      if (std::abs(glm::dot(v, r)) > depth * tanUp * aspect * kFitAcross) return false;
      if (std::abs(glm::dot(v, u)) > depth * tanUp * kFitUpDown) return false;
    }
    return true;
  };
  // The steepness that lets the camera come nearest, so the bus is seen large.
  glm::vec3 away = kUp;
  float reach = kFarthestFraming;  // seen from straight above and far off, when nothing nearer fits
  for (float rise = kLowestRise; rise <= kSteepestRise; rise += 5.0f) {
    const glm::vec3 way = -behind * std::cos(glm::radians(rise)) + kUp * std::sin(glm::radians(rise));
    if (!fits(aim + way * reach)) continue;
    // Farther off it only fits the better: halve the way to the nearest stand that fits.
    float near = kNearest, far = reach;
    for (int step = 0; step < 12; ++step) {
      const float mid = 0.5f * (near + far);
      (fits(aim + way * mid) ? far : near) = mid;
    }
    reach = far;
    away = way;
  }
  return {aim + away * reach * farther, aim};
}

// How far from the pivot the camera may stand: at once in front of what the
// sphere meets, and back out gently once the way is clear.
float VehicleCamera::pullIn(const SceneObject& t, glm::vec3 pivot, glm::vec3 desired) {
  const float full = glm::distance(pivot, desired);
  float free = full;
  if (auto* world = Engine::get().findService<PhysicsWorld>()) {
    if (auto hit = world->sphereCast(pivot, desired - pivot, full, probeRadius, t.get<RigidBody>(), true)) {
      free = std::max(hit->distance, kNearest);
    }
  }
  // Kept as how far short of its place the camera stands, so a place that
  // moves off (the reversing framing rising) is followed at once.
  const float shortBy = full - free;
  pulled_ = shortBy > pulled_ ? shortBy : std::max(shortBy, pulled_ - easeOutSpeed * Time::deltaTime());
  return full - pulled_;
}

// Pushed out of the target's box (grown by the clearance) through the
// nearest face; over the roof when that is as near.
void VehicleCamera::keepOutOfBody(SceneObject& t, glm::vec3& position) const {
  const Collider* body = bodyBox(t);
  if (!body) return;
  const Transform& bus = t.transform();
  const glm::quat rotation = bus.rotation();
  const glm::vec3 scale = bus.lossyScale();
  const glm::vec3 centre = bus.position() + rotation * (body->center * scale);
  const glm::vec3 half = glm::abs(body->size * scale) * 0.5f + glm::vec3(clearance);
  glm::vec3 local = glm::inverse(rotation) * (position - centre);
  const glm::vec3 depth = half - glm::abs(local);
  if (depth.x <= 0.0f || depth.y <= 0.0f || depth.z <= 0.0f) return;
  if (depth.y <= depth.x && depth.y <= depth.z) {
    local.y = half.y;  // over the roof rather than under the floor
  } else if (depth.x < depth.z) {
    local.x = std::copysign(half.x, local.x);
  } else {
    local.z = std::copysign(half.z, local.z);
  }
  position = centre + rotation * local;
}

}  // namespace platform
