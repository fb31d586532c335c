#include "boarding/LeftJoystickPlayerController.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "boarding/MouseOrbitImproved.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Time.h"
#include "platform/input/Joystick.h"
#include "platform/motion/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace {
constexpr float kHeadingRate = 5.0f;
constexpr float kPitchBase = 0.8f;
// He steps over a kerb this high; the gap he keeps from what stops him.
constexpr float kStepHeight = 0.3f;
constexpr float kSkin = 0.02f;
constexpr int kSlides = 3;

// Local (x right, z forward) to our axes, where forward is -Z.
glm::vec3 localStick(float x, float forward) { return {x, 0.0f, -forward}; }
}  // namespace

LeftJoystickPlayerController* LeftJoystickPlayerController::instance() {
  return platform::SingleInstance<LeftJoystickPlayerController>::registered();
}

void LeftJoystickPlayerController::onFirstFrame() {
  platform::SingleInstance<LeftJoystickPlayerController>::claimLast(*this);
  rigidBody = object().get<platform::RigidBody>();
  if (!rigidBody) platform::Log::line("A RigidBody component is required on this game object.");
  if (!leftJoystick) platform::Log::line("The left joystick is not attached.");
  if (!rotationTarget) platform::Log::line("The target rotation game object is not attached.");
  invoke([this] { InvokeRun(); }, 1.0f);
}

// The heading starts from where the level placed the soldier.
void LeftJoystickPlayerController::InvokeRun() {
  tempRotation = platform::headingOf(transform().localRotation() * platform::kForward);
  headingTaken_ = true;
}

void LeftJoystickPlayerController::fixedUpdate() {
  if (!leftJoystick) return;
  const glm::vec2 stick = leftJoystick->value();
  leftJoystickInput = glm::vec3(stick, 0.0f);
  // This compares a squared length, so the real cut-off is a push of 0.00001.
  if (glm::dot(leftJoystickInput, leftJoystickInput) < 1e-10f) {
    standStill();
  } else {
    walk(platform::Time::deltaTime());
  }
}

void LeftJoystickPlayerController::standStill() {
  if (animator) {
    animator->setBool("walk", false);
    animator->setFloat("speed", 0.0f);
  }
  if (walkingsound) walkingsound->stop();
}

void LeftJoystickPlayerController::walk(float dt) {
  // Pushed within the first second, he sets off the way he was placed, not
  // from a heading of 0 that would wheel him round.
  if (!headingTaken_) InvokeRun();
  // A push along one axis keeps its length; a diagonal keeps about 0.707.
  const float theta = std::atan2(leftJoystickInput.y, leftJoystickInput.x);
  const float x = leftJoystickInput.x * std::abs(std::cos(theta));
  const float y = leftJoystickInput.y * std::abs(std::sin(theta));
  const glm::vec3 facing = localStick(x, y);

  // Turned by the heading the soldier had before this step's change.
  leftJoystickInput = transform().rotation() * facing * moveSpeed;

  if (rotationTarget && glm::dot(facing, facing) > 0.0f) {
    const glm::quat look = glm::quatLookAt(glm::normalize(facing), platform::kUp);
    const float t = std::clamp(dt * static_cast<float>(rotationSpeed), 0.0f, 1.0f);
    rotationTarget->setLocalRotation(glm::slerp(rotationTarget->localRotation(), look, t));
  }

  if (const MouseOrbitImproved* orbit = MouseOrbitImproved::instance()) {
    tempRotation = glm::mix(tempRotation, orbit->x, std::clamp(dt * kHeadingRate, 0.0f, 1.0f));
  }
  transform().setRotation(platform::fromHeading(tempRotation));

  if (animator) animator->setBool("walk", true);
  if (rigidBody) rigidBody->movePosition(transform().position() + slide(leftJoystickInput * dt * moveSpeed));

  const float push = glm::length(leftJoystickInput) / moveSpeed;
  if (walkingsound) {
    if (!walkingsound->isPlaying()) walkingsound->play();
    walkingsound->pitch = push + kPitchBase;
  }
  if (animator) animator->setFloat("speed", push);
}

// Stopped by what would stop a body of his size, and at the water's edge;
// what is left of the step runs on along the surface met.
glm::vec3 LeftJoystickPlayerController::slide(glm::vec3 step) const {
  auto* world = platform::Engine::get().findService<platform::PhysicsWorld>();
  const auto* body = object().get<platform::Collider>();
  if (!world || !body || body->shape != platform::Collider::Shape::Capsule) return step;
  const glm::vec3 foot = transform().position() + glm::vec3(0.0f, kStepHeight, 0.0f);
  const float height = body->center.y + 0.5f * body->height - kStepHeight;
  glm::vec3 moved(0.0f);
  glm::vec3 left(step.x, 0.0f, step.z);
  for (int i = 0; i < kSlides; ++i) {
    const float reach = glm::length(left);
    if (reach < 1e-6f) break;
    const glm::vec3 way = left / reach;
    const auto hit = world->capsuleCast(foot + moved, way, reach + kSkin, body->radius, height, rigidBody, "Water");
    if (!hit) {
      moved += left;
      break;
    }
    const float free = std::clamp(hit->distance - kSkin, 0.0f, reach);
    moved += way * free;
    glm::vec3 across(hit->normal.x, 0.0f, hit->normal.z);
    if (glm::dot(across, across) < 1e-8f) break;
    across = glm::normalize(across);
    left = way * (reach - free);
    left -= across * glm::dot(left, across);
  }
  return moved + glm::vec3(0.0f, step.y, 0.0f);
}

platform::SceneReferences LeftJoystickPlayerController::references() const {
  return platform::SceneReferences("LeftJoystickPlayerController")
      .add("leftJoystick", leftJoystick)
      .add("rotationTarget", rotationTarget)
      .add("animator", animator)
      .add("walkingsound", walkingsound);
}
