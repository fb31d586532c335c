#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Behaviour.h"

namespace platform {

class PhysicsWorld;

// A body simulated by the physics step; its colliders are those on its
// object and on its children. Dynamic bodies write their pose to the
// transform after each step; kinematic ones follow their transform (or
// movePosition/moveRotation) at the next step.
class RigidBody final : public Behaviour {
 public:
  enum Constraint : unsigned {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePositionZ = 4,
    FreezeRotationX = 8,
    FreezeRotationY = 16,
    FreezeRotationZ = 32,
    FreezePosition = 7,
    FreezeRotation = 56,
    FreezeAll = 63,
  };

  float mass = 1.0f;
  glm::vec3 centerOfMass{0.0f};
  float linearDamping = 0.0f;
  float angularDamping = 0.05f;

  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool kinematic);
  unsigned constraints() const { return constraints_; }
  void setConstraints(unsigned constraints);

  glm::vec3 velocity() const;
  void setVelocity(glm::vec3 velocity);
  glm::vec3 angularVelocity() const;
  void setAngularVelocity(glm::vec3 velocity);
  void addForce(glm::vec3 force);
  // Kinematic bodies: lands on this position at the next physics step.
  void movePosition(glm::vec3 position);
  void moveRotation(glm::quat rotation);
  // After moving the object by hand: take its transform as the body's pose.
  void syncFromTransform();

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class PhysicsWorld;
  bool kinematic_ = false;
  unsigned constraints_ = None;
  void* body_ = nullptr;  // btRigidBody*, owned by the world
  PhysicsWorld* world_ = nullptr;
  bool hasMove_ = false, hasTurn_ = false;
  glm::vec3 movePosition_{0.0f};
  glm::quat moveRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace platform
