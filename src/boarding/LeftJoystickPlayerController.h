#pragma once
#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneReferences.h"

namespace platform {
class Animator;
class AudioSource;
class Joystick;
class RigidBody;
class Transform;
}  // namespace platform

// Walks the driver on foot from the on-screen stick, every physics step: the
// body model turns toward the stick, the heading follows the orbit camera,
// and the walk pose and footsteps follow the push. He is stopped as a body
// would be, and at the water's edge, and slides along what stops him.
class LeftJoystickPlayerController : public platform::Behaviour {
 public:
  // The scene references it reads, each listed once: the scene check and
  // the tests walk this list.
  platform::SceneReferences references() const;

  static LeftJoystickPlayerController* instance();

  platform::Joystick* leftJoystick = nullptr;
  platform::Transform* rotationTarget = nullptr;  // the body model
  float moveSpeed = 6.0f;                         // applied twice: full stick covers moveSpeed squared per second
  int rotationSpeed = 8;
  platform::Animator* animator = nullptr;  // bool "walk", float "speed"
  glm::vec3 leftJoystickInput{0.0f};       // the shaped stick, then the world velocity
  platform::RigidBody* rigidBody = nullptr;
  float tempRotation = 0.0f;  // smoothed heading, degrees
  platform::AudioSource* walkingsound = nullptr;

  void onFirstFrame() override;
  void fixedUpdate() override;
  void InvokeRun();

 private:
  void standStill();
  void walk(float dt);
  glm::vec3 slide(glm::vec3 step) const;

  bool headingTaken_ = false;
};
