#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneReferences.h"

namespace platform {
class Transform;
}

// Drives a road actor round its closed waypoint chain: always along its own
// forward axis, turning gradually toward the waypoint, like a vehicle.
class WayPointHandler : public platform::Behaviour {
 public:
  // The scene references it reads, each listed once: the scene check and
  // the tests walk this list.
  platform::SceneReferences references() const;

  platform::Transform* WayPoints = nullptr;  // its children, in order, are the chain
  int pointer = 0;
  float MoveSpeed = 0.0f;
  float RotationSpeed = 1.0f;
  float WPdistance = 0.0f;
  glm::vec3 TargetPoint{0.0f};
  glm::quat TargetRotation{1.0f, 0.0f, 0.0f, 0.0f};

  void onFirstFrame() override;
  void update() override;
  void StopFollowPlayer();

 private:
  bool hasChain() const;
};
