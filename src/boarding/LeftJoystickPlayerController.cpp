/*
 * Turns the stick into walking once per physics step: fixedUpdate() either stops the pose and
 * footsteps or hands over to walk(). There the stick is shaped, turned into a world velocity by
 * the current heading, and used to move the body, while the model eases toward the push and the
 * heading toward the yaw of MouseOrbitImproved. One field, leftJoystickInput, holds first the
 * stick and then the velocity, so the order of statements in walk() matters.
 */
#include "boarding/LeftJoystickPlayerController.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "boarding/MouseOrbitImproved.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Time.h"
#include "platform/input/Joystick.h"
#include "platform/motion/Animator.h"
#include "platform/physics/RigidBody.h"

namespace {
constexpr float kHeadingRate = 5.0f;
constexpr float kPitchBase = 0.8f;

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
  // A push along one axis keeps its length; a diagonal keeps about 0.707.
  const float theta = std::atan2(leftJoystickInput.y, leftJoystickInput.x);
  // Each axis is scaled by its own share of the direction: (0.6, 0.8) has cosine 0.6 and sine 0.8
  // and becomes (0.36, 0.64), about 0.73 long.
  const float x = leftJoystickInput.x * std::abs(std::cos(theta));
  const float y = leftJoystickInput.y * std::abs(std::sin(theta));
  const glm::vec3 facing = localStick(x, y);

  // Turned by the heading the soldier had before this step's change.
  leftJoystickInput = transform().rotation() * facing * moveSpeed;

  if (rotationTarget && glm::dot(facing, facing) > 0.0f) {
    // The direction is still in the walker's own frame, so the result is applied as the model's
    // local rotation, on top of the heading.
    const glm::quat look = glm::quatLookAt(glm::normalize(facing), platform::kUp);
    // With a 0.02 s step and a speed of 8 the model covers 16% of the remaining turn; the clamp
    // keeps a long step from overshooting.
    const float t = std::clamp(dt * static_cast<float>(rotationSpeed), 0.0f, 1.0f);
    rotationTarget->setLocalRotation(glm::slerp(rotationTarget->localRotation(), look, t));
  }

  if (const MouseOrbitImproved* orbit = MouseOrbitImproved::instance()) {
    // Blends plain degrees with no wrap at 360, which suits a camera yaw that keeps accumulating.
    // With no orbit camera the heading stays as it is.
    tempRotation = glm::mix(tempRotation, orbit->x, std::clamp(dt * kHeadingRate, 0.0f, 1.0f));
  }
  transform().setRotation(platform::fromHeading(tempRotation));

  if (animator) animator->setBool("walk", true);
  // The velocity already holds one factor of moveSpeed, so a full push at 6 moves 6 * 0.02 * 6 =
  // 0.72 m in a 0.02 s step.
  if (rigidBody) rigidBody->movePosition(transform().position() + leftJoystickInput * dt * moveSpeed);

  // Divides that one factor out again to recover the shaped push, so moveSpeed must not be zero. A
  // push of 1 gives a footstep pitch of 1.8.
  const float push = glm::length(leftJoystickInput) / moveSpeed;
  if (walkingsound) {
    if (!walkingsound->isPlaying()) walkingsound->play();
    walkingsound->pitch = push + kPitchBase;
  }
  if (animator) animator->setFloat("speed", push);
}

platform::SceneReferences LeftJoystickPlayerController::references() const {
  return platform::SceneReferences("LeftJoystickPlayerController")
      .add("leftJoystick", leftJoystick)
      .add("rotationTarget", rotationTarget)
      .add("animator", animator)
      .add("walkingsound", walkingsound);
}
