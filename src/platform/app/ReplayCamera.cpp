#include "platform/app/ReplayCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"

namespace platform {
namespace {
constexpr float kTracksideAhead = 38.0f;  // m ahead of the bus a new stand is taken
constexpr float kTracksideAside = 7.0f;   // m off its line
constexpr float kTracksideHeight = 2.2f;  // m, a person with a camera on a bank
constexpr float kFramedSize = 9.0f;       // m of picture height the zoom keeps the bus in
constexpr float kFill = 0.85f;            // of the picture the whole bus may take, across or up
constexpr float kNarrowest = 12.0f;       // degrees of the zoom
constexpr float kWidest = 70.0f;
constexpr float kTurnSpeed = 90.0f;   // degrees a second from the keys and the stick
constexpr float kDragSpeed = 0.3f;    // degrees a pixel
constexpr float kSightRadius = 0.3f;  // m: a wire or a branch does not block the view
constexpr float kBlockedFor = 0.5f;   // s the bus may be out of sight before the stand moves

glm::vec3 flatForward(const Transform& t) {
  glm::vec3 f = t.forward();
  f.y = 0.0f;
  return glm::length(f) > 1e-4f ? glm::normalize(f) : kForward;
}
}  // namespace

void ReplayCamera::onCreate() {
  own_ = &object().add<Camera>();
  own_->farPlane = 1500.0f;
  own_->setEnabled(false);
}

void ReplayCamera::lateUpdate() { aim(Time::unscaledDeltaTime()); }

void ReplayCamera::aim(float dt) {
  const SceneObject* target = watched ? watched() : nullptr;
  const ReplayControls::View view = controls ? controls->view() : ReplayControls::View::Game;
  if (!target || view == ReplayControls::View::Game) {
    showGameCameras(true);
    placed_ = false;
    return;
  }
  showGameCameras(false);
  if (view == ReplayControls::View::Trackside) {
    trackside(*target, dt);
  } else {
    orbit(*target, dt);
  }
}

// Its own camera goes with its object; the ones it hid may have gone with a scene.
void ReplayCamera::onDisable() {
  for (const Ref<Camera>& camera : hidden_) {
    if (camera) camera->setEnabled(true);
  }
  hidden_.clear();
}

// The game's perspective cameras; the map's flat ones stay.
void ReplayCamera::showGameCameras(bool shown) {
  own_->setEnabled(!shown);
  if (shown) {
    for (const Ref<Camera>& camera : hidden_) {
      if (camera) camera->setEnabled(true);
    }
    hidden_.clear();
    return;
  }
  Engine::get().forEachActiveObject([this](SceneObject& o) {
    for (Camera* camera : o.getAll<Camera>()) {
      if (camera == own_ || camera->orthographic || !camera->enabled()) continue;
      camera->setEnabled(false);
      hidden_.emplace_back(camera);
    }
    return true;
  });
}

namespace {
// The target's body box: its first solid box collider.
const Collider* bodyBox(const SceneObject& t) {
  for (Collider* c : t.getAll<Collider>()) {
    if (!c->isTrigger && c->shape == Collider::Shape::Box) return c;
  }
  return nullptr;
}

// The vertical field of view, in degrees, that shows every corner of the
// bus's box from `eye` as it looks, with a margin round it.
float wholeBus(const Collider& body, const Transform& bus, const Transform& eye) {
  const glm::vec2 window = Input::windowSize();
  const float aspect = window.x > 0.0f && window.y > 0.0f ? window.x / window.y : 16.0f / 9.0f;
  const glm::vec3 half = glm::abs(body.size * bus.lossyScale()) * 0.5f;
  float widest = 0.0f;  // tangent of the half-angle up or down
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 sign{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f};
    const glm::vec3 v =
        bus.position() + bus.rotation() * (body.center * bus.lossyScale() + half * sign) - eye.position();
    const float depth = glm::dot(v, eye.forward());
    if (depth < 0.1f) return 180.0f;  // beside or behind the stand
    widest = std::max(
        {widest, std::abs(glm::dot(v, eye.up())) / depth, std::abs(glm::dot(v, eye.right())) / (depth * aspect)});
  }
  return glm::degrees(2.0f * std::atan(widest / kFill));
}

// Whether nothing solid stands between the bus and `eye`.
bool inSight(const SceneObject& target, glm::vec3 from, glm::vec3 eye) {
  auto* world = Engine::get().findService<PhysicsWorld>();
  const float distance = glm::length(eye - from);
  return !world || distance < 0.01f ||
         !world->sphereCast(from, eye - from, distance, kSightRadius, target.get<RigidBody>(), true);
}
}  // namespace

void ReplayCamera::trackside(const SceneObject& target, float dt) {
  const Transform& t = target.transform();
  const glm::vec3 at = t.position() + kUp * 1.5f;
  const glm::vec3 ahead = flatForward(t);
  blocked_ = inSight(target, at, transform().position()) ? 0.0f : blocked_ + dt;
  if (!placed_ || glm::length(transform().position() - at) > kTracksideReach || blocked_ > kBlockedFor) {
    blocked_ = 0.0f;
    // The next stand along, on the other side of the road when that one sees the bus.
    side_ = -side_;
    const glm::vec3 across = glm::normalize(glm::cross(ahead, kUp)) * kTracksideAside;
    const glm::vec3 base = t.position() + ahead * kTracksideAhead + kUp * kTracksideHeight;
    glm::vec3 stand = base + across * side_;
    if (!inSight(target, at, stand) && inSight(target, at, base - across * side_)) {
      side_ = -side_;
      stand = base + across * side_;
    }
    transform().setPosition(stand);
    placed_ = true;
  }
  const Collider* body = bodyBox(target);
  const glm::vec3 centre = body ? t.position() + t.rotation() * (body->center * t.lossyScale()) : at;
  transform().lookAt(centre);
  const float distance = std::max(glm::length(centre - transform().position()), 1.0f);
  const float zoom = glm::degrees(2.0f * std::atan(kFramedSize * 0.5f / distance));
  // Wide enough for the whole bus too, nose and tail, as it goes by.
  const float needed = body ? wholeBus(*body, t, transform()) : 0.0f;
  own_->fieldOfView = std::clamp(std::max(zoom, needed), kNarrowest, kWidest);
  if (needed > kWidest) placed_ = false;  // too near to show it all: the next stand
}

void ReplayCamera::orbit(const SceneObject& target, float dt) {
  float turn = 0.0f, tilt = 0.0f;
  if (Input::keyHeld(Key::Left)) turn -= 1.0f;
  if (Input::keyHeld(Key::Right)) turn += 1.0f;
  if (Input::keyHeld(Key::Up)) tilt += 1.0f;
  if (Input::keyHeld(Key::Down)) tilt -= 1.0f;
  turn += Input::axis(GamepadAxis::RightX);
  tilt -= Input::axis(GamepadAxis::RightY);
  yaw_ += turn * kTurnSpeed * dt;
  pitch_ += tilt * kTurnSpeed * dt;
  for (const Pointer& p : Input::pointers()) {
    if (!p.down || p.pressedThisFrame) continue;
    const glm::vec2 drag = p.position - dragFrom_;
    yaw_ += drag.x * kDragSpeed;
    pitch_ += drag.y * kDragSpeed;
  }
  dragFrom_ = Input::pointers().empty() ? glm::vec2(0.0f) : Input::pointers().front().position;
  pitch_ = std::clamp(pitch_, 5.0f, 80.0f);
  const Transform& t = target.transform();
  const float heading = headingOf(flatForward(t)) + 180.0f + yaw_;
  const glm::vec3 back = fromHeading(heading) * kForward;
  const glm::vec3 offset = back * std::cos(glm::radians(pitch_)) + kUp * std::sin(glm::radians(pitch_));
  const glm::vec3 at = t.position() + kUp * 1.5f;
  transform().setPosition(at + offset * kOrbitDistance);
  transform().lookAt(at);
  own_->fieldOfView = 55.0f;
  placed_ = false;
}

}  // namespace platform
