#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"

namespace platform {

class RigidBody;
class PhysicsWorld;

// A collision shape on a scene object. A trigger takes no contact and raises
// trigger enter/stay/exit instead; a collider without a rigid body on its
// object or a parent is static. A collider that is deactivated or destroyed
// while inside a trigger raises exit on the next step (one destroyed after
// its frame's last step raises it as it goes at the end of that frame, the
// last moment it can still be named).
// Fields are read at the first physics step after the collider is enabled,
// so they may be set after adding. Scenery that stays put is not looked at
// again: a field changed later takes effect at the next step after
// refresh(); moving the collider's transform needs none.
class Collider final : public Behaviour {
 public:
  enum class Shape { Box, Sphere, Capsule, Mesh, HeightField };

  Shape shape = Shape::Box;
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};                 // box
  float radius = 0.5f;                  // sphere, capsule
  float height = 2.0f;                  // capsule, along Y
  std::vector<glm::vec3> meshVertices;  // static triangle mesh, 3 per triangle
  // Static ground: heights[row * heightColumns + column], rows along Z and
  // columns along X, `heightSpacing` apart, the grid centred on the object.
  std::vector<float> heights;
  int heightColumns = 0;
  float heightSpacing = 1.0f;
  bool isTrigger = false;
  // Static and seen only by sphere casts that ask for it (the camera's): no
  // body collides with it, no trigger sees it, no ray meets it. Foliage.
  bool cameraOnly = false;
  float friction = 0.8f;

  RigidBody* attachedRigidBody() const;
  void refresh();

  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;  // kept so leaving never has to look the engine up
};

// One contact between two bodies, as the collision-enter hook sees it.
struct Collision {
  Collider* collider = nullptr;   // the other collider
  SceneObject* object = nullptr;  // its object (or the rigid body's object)
  glm::vec3 point{0.0f};
  glm::vec3 relativeVelocity{0.0f};
};

}  // namespace platform
