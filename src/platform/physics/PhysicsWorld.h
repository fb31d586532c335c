#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/physics/ContactTracker.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btSequentialImpulseConstraintSolver;
class btTriangleMesh;

namespace platform {

class Collider;
class RigidBody;
class Transform;

// The Bullet world of the loaded scenes. Colliders and rigid bodies join it
// when enabled and leave when disabled. Each fixed step: bring Bullet in line
// with the scene (shapes, static poses, kinematic targets), take one Bullet
// step of Time::fixedDeltaTime, write dynamic poses back, then raise the
// trigger and collision hooks.
//
// Pairs are filtered by our own groups rather than Bullet's static/dynamic
// default, which drops static-vs-kinematic pairs: a static trigger (a bay)
// must keep seeing a bus that turned kinematic inside it.
class PhysicsWorld : public EngineSystem {
 public:
  struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
  };

  PhysicsWorld();
  ~PhysicsWorld() override;

  void fixedStep() override;

  // The nearest solid (non-trigger) collider along the ray, skipping the
  // colliders of `ignore` (the caller's own body).
  // Sees the world as the last step left it.
  std::optional<RaycastHit> raycast(glm::vec3 from, glm::vec3 direction, float maxDistance,
                                    const RigidBody* ignore = nullptr);

  // The first solid collider a sphere of `radius` meets moving along the
  // ray, skipping `ignore`; distance is how far the sphere's centre got.
  // `cameraSight` also meets the colliders marked cameraOnly.
  std::optional<RaycastHit> sphereCast(glm::vec3 from, glm::vec3 direction, float maxDistance, float radius,
                                       const RigidBody* ignore = nullptr, bool cameraSight = false);

  // A walker's sweep: the first solid, or trigger whose object is tagged
  // `stopTag`, that an upright capsule (`height` tall, its foot at `from`)
  // moves into along the ray, skipping `ignore`. A surface it is already
  // against and moving away from does not stop it.
  std::optional<RaycastHit> capsuleCast(glm::vec3 from, glm::vec3 direction, float maxDistance, float radius,
                                        float height, const RigidBody* ignore, const std::string& stopTag);

  std::uint64_t stepCount() const { return steps_; }
  // How many colliders the last step brought in line with the scene: those
  // that joined, moved, were refreshed or ride on a body. Scenery that stays
  // put costs nothing.
  std::size_t collidersSynced() const { return synced_; }
  glm::vec3 gravity() const { return {0.0f, -9.81f, 0.0f}; }

  // For the vehicle kit, which runs its raycast vehicle in this world.
  btDiscreteDynamicsWorld& dynamics() { return *world_; }
  // The body's Bullet body, made when it is first enabled; null before.
  btRigidBody* bodyHandle(const RigidBody& body) const;

  // Registration, called by the components.
  void add(Collider& collider);
  void remove(Collider& collider);
  void add(RigidBody& body);
  void remove(RigidBody& body);
  void destroyBody(RigidBody& body);
  void bodyChanged(RigidBody& body);
  void refresh(Collider& collider);

 private:
  struct BodyEntry;
  // What a collider was built from; a change rebuilds it.
  struct ShapeKey {
    int shape = -1;
    glm::vec3 center{0.0f}, size{0.0f}, scale{0.0f};
    float radius = 0.0f, height = 0.0f, friction = 0.0f;
    bool trigger = false;
    std::size_t meshSize = 0;
    const void* meshData = nullptr;
    bool operator==(const ShapeKey&) const = default;
  };
  struct ColliderEntry {
    Collider* collider = nullptr;
    std::uint64_t id = 0;
    BodyEntry* body = nullptr;  // the body it belongs to; null when static
    ShapeKey key;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;
    std::unique_ptr<btCollisionObject> object;  // statics and triggers; body solids live in the compound
    int group = 0;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::uint64_t syncedAt = 0;   // Transform::changeClock() when the pose above was read
    glm::vec3 localOffset{0.0f};  // in the body, for compound children
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool due = false;  // in due_
  };
  struct BodyEntry {
    RigidBody* body = nullptr;
    std::unique_ptr<btRigidBody> rigid;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderEntry*> solids;  // by compound child index
    bool inWorld = false;
    bool fresh = true;  // pose not yet taken from the transform
    bool shapeDirty = true;
    int group = 0;
    float mass = -1.0f;
    glm::vec3 centerOfMass{0.0f};
    unsigned constraints = ~0u;
    float linearDamping = -1.0f, angularDamping = -1.0f;
  };

  static ShapeKey keyOf(const Collider& collider, const glm::vec3& scale);
  void sync();
  void leave(Collider& collider, bool goingNow);
  void reclassify();
  void markDue(ColliderEntry& entry);
  void markMoved();
  void syncCollider(ColliderEntry& entry);
  void syncBody(BodyEntry& body);
  void rebuildCompound(BodyEntry& body);
  void applyMass(BodyEntry& body);
  void placeFromTransform(BodyEntry& body);
  void writeBack();
  void collectContacts();
  void removeObject(ColliderEntry& entry);
  void joinBroadphase(btCollisionObject& object, int group);
  BodyEntry* entryOf(const RigidBody& body);
  ColliderEntry* entryOf(const Collider& collider);
  Collider* colliderOf(const btCollisionObject* object, int childIndex) const;

  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  // Registration order, so every walk (and so the hook order) is repeatable.
  std::vector<std::unique_ptr<ColliderEntry>> colliders_;
  std::vector<std::unique_ptr<BodyEntry>> bodies_;
  std::unordered_map<const Collider*, ColliderEntry*> colliderIndex_;
  std::unordered_map<const RigidBody*, BodyEntry*> bodyIndex_;
  // Colliders that need a look at the next step (joined, moved, refreshed,
  // changed body), and those riding on a body, looked at every step.
  std::vector<ColliderEntry*> due_;
  std::vector<ColliderEntry*> riders_;
  std::unordered_multimap<const Transform*, ColliderEntry*> byTransform_;
  std::uint64_t destroysSeen_ = 0;
  std::size_t synced_ = 0;
  bool structureDirty_ = true;
  std::uint64_t nextId_ = 1;
  std::uint64_t steps_ = 0;
  ContactTracker contacts_;
};

}  // namespace platform
