/*
 * Keeps a Bullet world in step with the scene's colliders and rigid bodies, and answers ray and
 * sweep queries against it. Each fixedStep syncs scene changes into Bullet, steps the simulation,
 * copies dynamic poses back to the transforms, then gathers contacts for the tracker that raises
 * the hooks. Solid colliders on a body become children of its compound shape, while statics and
 * triggers get a collision object of their own. Joining and refreshing only mark entries, and the
 * next sync builds the shapes, so new shapes and moved transforms reach the queries no earlier
 * than that.
 */
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace platform {

namespace {

// Our pair groups. Bullet's own ones pair neither static with kinematic nor
// kinematic with kinematic; we want solids to collide as Bullet does but
// every trigger to see every body.
enum Group : int {
  kStatic = 1,         // a solid without a rigid body
  kStaticTrigger = 2,  // a trigger without a rigid body
  kDynamic = 4,
  kKinematic = 8,
  kBodyTrigger = 16,  // a trigger riding on a rigid body
  kQuery = 32,        // rays; every object takes them
  kCameraOnly = 64,   // met by the camera's sphere cast alone
};
// Bullet pairs two objects only when each one's group is in the other's mask, so a pairing has to
// be listed on both sides. kStaticTrigger and kKinematic name each other and so meet; kStatic and
// kKinematic do not, so a kinematic body raises nothing against a wall.
int maskOf(int group) {
  switch (group) {
    case kStatic: return kDynamic | kBodyTrigger | kQuery;
    case kStaticTrigger: return kDynamic | kKinematic | kBodyTrigger | kQuery;
    case kKinematic: return kDynamic | kStaticTrigger | kBodyTrigger | kQuery;
    case kCameraOnly: return kQuery;
    default: return kStatic | kStaticTrigger | kDynamic | kKinematic | kBodyTrigger | kQuery;
  }
}

// A touch closer than this counts for collision enter; Bullet keeps resting
// contacts a hair apart, so exactly zero would flicker.
constexpr float kCollisionSlop = 0.01f;

// Bullet objects point back at their entries: user index says which kind.
constexpr int kColliderObject = 1;
// The index tells colliderOf whether the user pointer is a ColliderEntry or a BodyEntry, so index
// and pointer must be set together.
constexpr int kBodyObject = 2;

btVector3 bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
// Bullet's quaternion takes w last and glm's constructor takes it first, hence the different
// component order in the two conversions.
btQuaternion bt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::vec3 gl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
glm::quat gl(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// Exact comparison is enough: a needless mismatch costs one bounds update and nothing else.
bool samePose(const glm::vec3& p0, const glm::quat& r0, const glm::vec3& p1, const glm::quat& r1) {
  return p0 == p1 && r0 == r1;
}

// The collider's shape centre in the world.
void worldPose(const Collider& c, glm::vec3& position, glm::quat& rotation) {
  const Transform& t = c.transform();
  rotation = t.rotation();
  glm::vec3 centre = c.center;
  if (c.shape == Collider::Shape::HeightField && !c.heights.empty()) {
    // Bullet centres a height field between its lowest and highest point.
    const auto [low, high] = std::minmax_element(c.heights.begin(), c.heights.end());
    // Heights from 2 to 10 move the centre up by 6. Bullet then holds the lowest point at -4 from
    // its centre, which puts it back at 2. The shift comes before the scaling below, so it
    // stretches with the object.
    centre.y += (*low + *high) * 0.5f;
  }
  position = t.position() + rotation * (centre * t.lossyScale());
}

// Bullet's default pools (4096 contact manifolds and algorithms) held some
// 4 MB that a level never fills; past a pool Bullet allocates as it goes.
std::unique_ptr<btDefaultCollisionConfiguration> collisionConfiguration() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  return std::make_unique<btDefaultCollisionConfiguration>(info);
}

}  // namespace

// The world keeps raw pointers to the four parts made before it, so they must outlive it.
PhysicsWorld::PhysicsWorld()
    : configuration_(collisionConfiguration()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get())) {
  world_->setGravity(bt(gravity()));
  // Statics are moved by hand (updateSingleAabb); only bodies refresh each step.
  world_->setForceUpdateAllAabbs(false);
}

// Takes the objects out while the dispatcher and broadphase still exist, then clears the back
// pointers. A collider that outlives the world finds world_ null in onDisable and refresh and does
// nothing.
PhysicsWorld::~PhysicsWorld() {
  for (auto& c : colliders_) {
    removeObject(*c);
    c->collider->transform().watch(false);
  }
  for (auto& b : bodies_) {
    if (b->inWorld) world_->removeRigidBody(b->rigid.get());
    b->body->body_ = nullptr;
    b->body->world_ = nullptr;
  }
  for (auto& c : colliders_) c->collider->world_ = nullptr;
}

PhysicsWorld::ColliderEntry* PhysicsWorld::entryOf(const Collider& collider) {
  auto it = colliderIndex_.find(&collider);
  return it == colliderIndex_.end() ? nullptr : it->second;
}

PhysicsWorld::BodyEntry* PhysicsWorld::entryOf(const RigidBody& body) {
  auto it = bodyIndex_.find(&body);
  return it == bodyIndex_.end() ? nullptr : it->second;
}

btRigidBody* PhysicsWorld::bodyHandle(const RigidBody& body) const { return static_cast<btRigidBody*>(body.body_); }

// Adding twice does nothing. Entries are held by unique_ptr, so the raw pointers kept in the
// index, in byTransform_ and in Bullet's user pointers stay valid when colliders_ grows. Ids only
// go up and new entries go to the back, so colliders_ is always in id order.
void PhysicsWorld::add(Collider& collider) {
  if (entryOf(collider)) return;
  auto entry = std::make_unique<ColliderEntry>();
  entry->collider = &collider;
  entry->id = nextId_++;
  colliderIndex_[&collider] = entry.get();
  collider.transform().watch(true);
  byTransform_.emplace(&collider.transform(), entry.get());
  markDue(*entry);
  colliders_.push_back(std::move(entry));
  collider.world_ = this;
  structureDirty_ = true;
}

// An object already waiting for its destroy may be gone by the next dispatch, so its trigger exits
// are raised at once; otherwise they wait for that dispatch.
void PhysicsWorld::remove(Collider& collider) { leave(collider, collider.object().destroyPending()); }

void PhysicsWorld::leave(Collider& collider, bool goingNow) {
  ColliderEntry* entry = entryOf(collider);
  if (!entry) return;
  colliderIndex_.erase(&collider);
  auto it = std::find_if(colliders_.begin(), colliders_.end(), [&](const auto& e) { return e.get() == entry; });
  // Settle our own lists before the tracker may raise hooks.
  std::unique_ptr<ColliderEntry> gone = std::move(*it);
  colliders_.erase(it);
  // due_ and riders_ hold raw pointers, and the next sync would follow a stale one.
  std::erase(due_, gone.get());
  std::erase(riders_, gone.get());
  collider.transform().watch(false);
  // Several colliders can share one transform, so only the pair that belongs to this entry is
  // erased.
  auto [first, last] = byTransform_.equal_range(&collider.transform());
  for (auto at = first; at != last; ++at) {
    if (at->second == gone.get()) {
      byTransform_.erase(at);
      break;
    }
  }
  // A body must not keep a child shape that is about to go.
  if (gone->body && !gone->object) rebuildCompound(*gone->body);
  // Frees the shape, so it has to come after the compound has let go of it. That rebuild walks
  // colliders_, which is why the entry was erased from there first.
  removeObject(*gone);
  structureDirty_ = true;
  collider.world_ = nullptr;
  contacts_.forget(collider, goingNow);
}

// A body keeps its entry while it is out of the world. When it is added again only the marks at
// the end are set, and the same Bullet body is reused.
void PhysicsWorld::add(RigidBody& body) {
  BodyEntry* entry = entryOf(body);
  if (!entry) {
    auto made = std::make_unique<BodyEntry>();
    entry = made.get();
    entry->body = &body;
    entry->compound = std::make_unique<btCompoundShape>();
    // There is no motion state, as placeFromTransform and writeBack carry poses by hand. The mass
    // and inertia given here last only until applyMass sets the real ones.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, entry->compound.get(), btVector3(1, 1, 1));
    entry->rigid = std::make_unique<btRigidBody>(info);
    entry->rigid->setUserIndex(kBodyObject);
    entry->rigid->setUserPointer(entry);
    // Bodies never sleep: a parked bus must go on meeting triggers, and a
    // run that wakes bodies in a different order would not repeat.
    entry->rigid->setActivationState(DISABLE_DEACTIVATION);
    bodyIndex_[&body] = entry;
    bodies_.push_back(std::move(made));
    body.body_ = entry->rigid.get();
    body.world_ = this;
  }
  // fresh makes the next syncBody take the pose from the transform; shapeDirty makes it rebuild
  // the compound.
  entry->fresh = true;
  entry->shapeDirty = true;
  structureDirty_ = true;
}

// Takes the body out of the simulation but keeps its entry; destroyBody is what frees it. Group 0
// matches neither kinematic nor dynamic, so syncBody sets the body up anew on its return. The
// dirty structure lets reclassify hand the colliders of a disabled body to the static side.
void PhysicsWorld::remove(RigidBody& body) {
  BodyEntry* entry = entryOf(body);
  if (!entry) return;
  if (entry->inWorld) world_->removeRigidBody(entry->rigid.get());
  entry->inWorld = false;
  entry->group = 0;
  structureDirty_ = true;
}

void PhysicsWorld::destroyBody(RigidBody& body) {
  BodyEntry* entry = entryOf(body);
  if (!entry) return;
  remove(body);
  // The entry is about to be freed, so no collider may keep pointing at it. riders_ can still list
  // these colliders, but remove has marked the structure dirty and sync refills that list before
  // reading it.
  for (auto& c : colliders_) {
    if (c->body == entry) {
      removeObject(*c);
      c->body = nullptr;
      markDue(*c);
    }
  }
  bodyIndex_.erase(&body);
  body.body_ = nullptr;
  body.world_ = nullptr;
  bodies_.erase(std::find_if(bodies_.begin(), bodies_.end(), [&](const auto& e) { return e.get() == entry; }));
}

// A dynamic body's pose normally belongs to the simulation. This makes the next sync take it from
// the transform once.
void PhysicsWorld::bodyChanged(RigidBody& body) {
  if (BodyEntry* entry = entryOf(body)) entry->fresh = true;
}

void PhysicsWorld::refresh(Collider& collider) {
  if (ColliderEntry* entry = entryOf(collider)) markDue(*entry);
}

// The flag keeps an entry from being queued twice; sync clears it as it handles the entry.
void PhysicsWorld::markDue(ColliderEntry& entry) {
  if (entry.due) return;
  entry.due = true;
  due_.push_back(&entry);
}

// Colliders at or under each transform changed since the last step.
void PhysicsWorld::markMoved() {
  // An explicit stack walks the hierarchy below each moved transform, since a child's world pose
  // changes with its parent's. A child whose watchedBelow() is false is skipped with everything
  // under it.
  std::vector<const Transform*> stack;
  for (const Transform* moved : Transform::takeMoved()) {
    stack.push_back(moved);
    while (!stack.empty()) {
      const Transform* t = stack.back();
      stack.pop_back();
      auto [first, last] = byTransform_.equal_range(t);
      for (auto at = first; at != last; ++at) markDue(*at->second);
      for (const Transform* child : t->children()) {
        if (child->watchedBelow()) stack.push_back(child);
      }
    }
  }
}

// A negative world index marks a static that joinBroadphase registered without the world's
// knowledge. Its cached pairs are cleaned before the proxy is destroyed, because they point at
// that proxy.
void PhysicsWorld::removeObject(ColliderEntry& entry) {
  if (btCollisionObject* object = entry.object.get()) {
    if (object->getWorldArrayIndex() >= 0) {
      world_->removeCollisionObject(object);
    } else {  // a static, in the broadphase alone
      broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(object->getBroadphaseHandle(), dispatcher_.get());
      broadphase_->destroyProxy(object->getBroadphaseHandle(), dispatcher_.get());
    }
    entry.object.reset();
  }
  // The object refers to the shape and the shape to the mesh, so they are released in that order.
  entry.shape.reset();
  entry.mesh.reset();
  entry.key = ShapeKey{};
}

// Which body (if any) each collider belongs to; run after any joining or leaving.
void PhysicsWorld::reclassify() {
  // Refilled from scratch on each run, so it holds exactly the colliders that now have an active
  // body.
  riders_.clear();
  for (auto& c : colliders_) {
    // A camera-only shape stays out of any body, so nothing it rides on meets it.
    RigidBody* owner = c->collider->cameraOnly ? nullptr : c->collider->attachedRigidBody();
    BodyEntry* body = owner ? entryOf(*owner) : nullptr;
    // Colliders of a disabled body are treated as if they had none and become statics.
    if (body && !owner->isActiveAndEnabled()) body = nullptr;
    if (body) riders_.push_back(c.get());
    if (body == c->body) continue;
    // The body left must rebuild as well as the one joined: its compound still points at the shape
    // that removeObject frees below.
    if (c->body) c->body->shapeDirty = true;
    if (body) body->shapeDirty = true;
    removeObject(*c);
    c->body = body;
    markDue(*c);
  }
  structureDirty_ = false;
}

namespace {

// Builds a shape with the scale baked in, so the world transform carries only rotation and
// position. For a static mesh the triangle data goes out through `mesh`; the shape only refers to
// it, so the caller has to keep it as long as the shape. The floor of 0.001 keeps zero sizes from
// giving a degenerate shape.
std::unique_ptr<btCollisionShape> makeShape(const Collider& c, const glm::vec3& scale, bool onBody,
                                            std::unique_ptr<btTriangleMesh>& mesh) {
  // Extents must be positive even on a mirrored object. Mesh vertices use the signed scale
  // instead, so they do mirror.
  const glm::vec3 s = glm::abs(scale);
  switch (c.shape) {
    // Bullet takes half extents: size 2 at scale 3 gives 3.
    case Collider::Shape::Box: return std::make_unique<btBoxShape>(bt(glm::max(c.size * s * 0.5f, glm::vec3(0.001f))));
    case Collider::Shape::Sphere:
      // A sphere cannot stretch along one axis, so the largest scale wins: radius 0.5 at scale (1,
      // 2, 1) gives 1.
      return std::make_unique<btSphereShape>(std::max(c.radius * std::max({s.x, s.y, s.z}), 0.001f));
    case Collider::Shape::Capsule: {
      const float r = std::max(c.radius * std::max(s.x, s.z), 0.001f);
      // Bullet measures a capsule between the centres of its caps. Height 2 with radius 0.5 gives
      // 1, and a height under twice the radius gives 0, which is a plain sphere.
      return std::make_unique<btCapsuleShape>(r, std::max(c.height * s.y - 2.0f * r, 0.0f));
    }
    case Collider::Shape::Mesh: {
      // Vertices beyond the last full triangle are ignored: 7 of them make 2 triangles.
      const std::size_t triangles = c.meshVertices.size() / 3;
      if (triangles == 0) return std::make_unique<btEmptyShape>();
      if (onBody) {
        // Bullet moves only convex shapes well; a body gets the mesh's hull.
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounds, which are then worked out once after the last point.
        for (const glm::vec3& v : c.meshVertices) hull->addPoint(bt(v * scale), false);
        hull->recalcLocalAabb();
        return hull;
      }
      mesh = std::make_unique<btTriangleMesh>();
      for (std::size_t i = 0; i < triangles; ++i) {
        mesh->addTriangle(bt(c.meshVertices[3 * i] * scale), bt(c.meshVertices[3 * i + 1] * scale),
                          bt(c.meshVertices[3 * i + 2] * scale));
      }
      return std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    }
    case Collider::Shape::HeightField: {
      const int columns = c.heightColumns;
      // The test on columns also keeps a zero out of the division. An unfinished last row is
      // dropped: 10 heights in 4 columns make 2 rows.
      const int rows = columns > 1 ? static_cast<int>(c.heights.size()) / columns : 0;
      if (rows < 2 || columns < 2) return std::make_unique<btEmptyShape>();
      // Taken over the same heights as in worldPose, so that its centre shift matches the middle
      // of this range.
      const auto [low, high] = std::minmax_element(c.heights.begin(), c.heights.end());
      // Bullet reads the heights in place and does not copy them, so the vector must not
      // reallocate under a live shape. The array's address is part of the key for that reason.
      auto field = std::make_unique<btHeightfieldTerrainShape>(columns, rows, c.heights.data(), 1.0f, *low, *high, 1,
                                                               PHY_FLOAT, false);
      field->setLocalScaling(btVector3(c.heightSpacing * s.x, s.y, c.heightSpacing * s.z));
      return field;
    }
  }
  return std::make_unique<btEmptyShape>();
}

}  // namespace

// What a built shape is compared by. Vertex and height arrays go in by count and address rather
// than by content, which keeps the comparison cheap enough to run on each step.
PhysicsWorld::ShapeKey PhysicsWorld::keyOf(const Collider& c, const glm::vec3& scale) {
  const bool field = c.shape == Collider::Shape::HeightField;
  return {static_cast<int>(c.shape),
          c.center,
          c.size,
          scale,
          c.radius,
          c.height,
          c.friction,
          c.isTrigger,
          field ? c.heights.size() : c.meshVertices.size(),
          field ? static_cast<const void*>(c.heights.data()) : c.meshVertices.data()};
}

void PhysicsWorld::syncCollider(ColliderEntry& entry) {
  Collider& c = *entry.collider;
  // A collider with a body gets here only as a trigger, because sync passes over the solid ones.
  const int group = entry.body ? kBodyTrigger : (c.cameraOnly ? kCameraOnly : (c.isTrigger ? kStaticTrigger : kStatic));
  // Most colliders never move: one that did not, and whose fields are as
  // built, is left as it is without working out its pose.
  if (entry.object && group == entry.group && !c.transform().movedSince(entry.syncedAt) &&
      keyOf(c, entry.key.scale) == entry.key) {
    return;
  }
  // Noted even when nothing turns out to differ, so that the next call can leave early.
  entry.syncedAt = Transform::changeClock();
  const glm::vec3 scale = c.transform().lossyScale();
  const ShapeKey key = keyOf(c, scale);
  glm::vec3 position;
  glm::quat rotation;
  worldPose(c, position, rotation);

  // A changed shape, scale or group means a new object, since Bullet stores group and mask when an
  // object joins. A mere move is handled further down.
  if (!entry.object || !(key == entry.key) || group != entry.group) {
    removeObject(entry);
    entry.shape = makeShape(c, scale, false, entry.mesh);
    entry.object = std::make_unique<btCollisionObject>();
    entry.object->setCollisionShape(entry.shape.get());
    entry.object->setUserIndex(kColliderObject);
    entry.object->setUserPointer(&entry);
    entry.object->setFriction(c.friction);
    // A trigger on a body follows its transform, which makes it kinematic to Bullet.
    int flags = group == kBodyTrigger ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // Contacts are still found but push nothing. The ray and sweep filters also tell triggers from
    // solids by this flag.
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    entry.object->setCollisionFlags(flags);
    // Statics sleep so Bullet skips their bounds each step; they still pair
    // with every awake body.
    entry.object->setActivationState(group == kBodyTrigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    // The pose must be set before the object joins, because its first bounds are worked out from
    // it.
    entry.object->setWorldTransform(btTransform(bt(rotation), bt(position)));
    if (group == kBodyTrigger) {
      world_->addCollisionObject(entry.object.get(), group, maskOf(group));
    } else {
      joinBroadphase(*entry.object, group);
    }
    entry.key = key;
    entry.group = group;
    entry.position = position;
    entry.rotation = rotation;
    return;
  }
  if (samePose(position, rotation, entry.position, entry.rotation)) return;
  entry.object->setWorldTransform(btTransform(bt(rotation), bt(position)));
  // The per-step refresh leaves sleeping statics out, so without this call a moved one would still
  // be met at its old place.
  world_->updateSingleAabb(entry.object.get());
  entry.position = position;
  entry.rotation = rotation;
}

// A static joins the broadphase as addCollisionObject would put it there,
// but stays out of Bullet's object list: every step walks that list
// several times, and a sleeping static has nothing to do in any of those
// walks. Rays, sweeps and pairs all go through the broadphase.
void PhysicsWorld::joinBroadphase(btCollisionObject& object, int group) {
  btVector3 low;
  btVector3 high;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
  // The object is handed over as the proxy's client pointer, which the ray and sweep callbacks
  // cast back.
  object.setBroadphaseHandle(broadphase_->createProxy(low, high, object.getCollisionShape()->getShapeType(), &object,
                                                      group, maskOf(group), dispatcher_.get()));
}

// Empties the compound and fills it again from the body's solid colliders. Children and solids are
// appended together, so a child index reported by Bullet is also an index into solids; colliderOf
// depends on that. Triggers are left out because they have objects of their own.
void PhysicsWorld::rebuildCompound(BodyEntry& body) {
  while (body.compound->getNumChildShapes() > 0) body.compound->removeChildShapeByIndex(0);
  body.solids.clear();
  const Transform& bt0 = body.body->transform();
  const glm::vec3 origin = bt0.position();
  const glm::quat inverse = glm::inverse(bt0.rotation());
  for (auto& c : colliders_) {
    if (c->body != &body || c->collider->isTrigger) continue;
    Collider& collider = *c->collider;
    const glm::vec3 scale = collider.transform().lossyScale();
    glm::vec3 position;
    glm::quat rotation;
    worldPose(collider, position, rotation);
    // Replaces, and so frees, the former shape, which is why the compound had to be emptied first.
    c->shape = makeShape(collider, scale, true, c->mesh);
    c->key = keyOf(collider, scale);
    // Kept relative to the transform, without the centre of mass, because syncBody compares
    // against it in that form.
    c->localOffset = inverse * (position - origin);
    c->localRotation = inverse * rotation;
    // Bullet puts a body's origin at its centre of mass. With the centre at (0, -0.5, 0), a
    // collider at (0, 1, 0) becomes a child at (0, 1.5, 0).
    const glm::vec3 local = c->localOffset - body.body->centerOfMass;
    body.compound->addChildShape(btTransform(bt(c->localRotation), bt(local)), c->shape.get());
    body.solids.push_back(c.get());
  }
  body.compound->recalculateLocalAabb();
  body.centerOfMass = body.body->centerOfMass;
  // A Bullet body has a single friction value, so the first solid's stands for all of them.
  if (!body.solids.empty()) body.rigid->setFriction(body.solids.front()->collider->friction);
  body.mass = -1.0f;  // inertia follows the shape
  body.shapeDirty = false;
}

// Runs when the stored mass differs from the body's. Others store -1 there to force it after a
// change of shape, group or constraints.
void PhysicsWorld::applyMass(BodyEntry& body) {
  RigidBody& rb = *body.body;
  btRigidBody& rigid = *body.rigid;
  // Bullet takes a mass of zero to mean immovable, so a dynamic body gets at least a tiny one.
  const float mass = std::max(rb.mass, 0.001f);
  if (rb.isKinematic() || (rb.constraints() & RigidBody::FreezePosition) == RigidBody::FreezePosition) {
    // Bullet's contact solver reads the raw inverse mass, so a body held only
    // by zero factors would still give way like a light one: hold it fixed.
    rigid.setMassProps(0.0f, btVector3(0, 0, 0));
  } else {
    btVector3 inertia(0, 0, 0);
    // Without solids there is no shape to take inertia from, so the body turns like a cube of side
    // 1.
    if (body.solids.empty()) {
      btBoxShape(btVector3(0.5f, 0.5f, 0.5f)).calculateLocalInertia(mass, inertia);
    } else {
      body.compound->calculateLocalInertia(mass, inertia);
    }
    rigid.setMassProps(mass, inertia);
    // Follows the mass, because Bullet multiplies the mass into the gravity force it stores.
    rigid.setGravity(bt(gravity()));
  }
  rigid.updateInertiaTensor();
  // The raw value, not the clamped one: a body with mass 0 would otherwise differ from its stored
  // 0.001 and be redone on each step.
  body.mass = rb.mass;
}

// Moves the pose from the object's origin to the centre of mass. An object at (10, 0, 0) turned
// 180 degrees about Y, with its centre at (0, 0, 1), puts the body at (10, 0, -1).
void PhysicsWorld::placeFromTransform(BodyEntry& body) {
  const Transform& t = body.body->transform();
  const glm::quat rotation = t.rotation();
  const btTransform pose(bt(rotation), bt(t.position() + rotation * body.body->centerOfMass));
  body.rigid->setWorldTransform(pose);
  // Bullet derives a kinematic body's velocity from the gap between this pose and the new one.
  // Closing the gap makes a fresh placement a jump without speed, while ordinary moves leave it
  // open and so push what they meet.
  if (body.fresh) body.rigid->setInterpolationWorldTransform(pose);
}

void PhysicsWorld::syncBody(BodyEntry& body) {
  RigidBody& rb = *body.body;
  btRigidBody& rigid = *body.rigid;
  // The marks stay set, so the work is done once the body is active again.
  if (!rb.isActiveAndEnabled()) return;

  if (!body.shapeDirty) {
    // Solid children whose fields or place on the body changed.
    const Transform& bt0 = rb.transform();
    const glm::vec3 origin = bt0.position();
    const glm::quat inverse = glm::inverse(bt0.rotation());
    for (ColliderEntry* c : body.solids) {
      const Collider& collider = *c->collider;
      if (!(keyOf(collider, collider.transform().lossyScale()) == c->key)) {
        body.shapeDirty = true;
        break;
      }
      if (&collider.object() == &rb.object()) continue;  // its own colliders cannot move on it
      glm::vec3 position;
      glm::quat rotation;
      worldPose(collider, position, rotation);
      // The offsets pass through world space and pick up rounding, so an exact test would rebuild
      // for nothing. The absolute value is there because q and -q are the same rotation; 0.99999
      // allows about half a degree.
      if (glm::distance(inverse * (position - origin), c->localOffset) > 1e-4f ||
          std::abs(glm::dot(inverse * rotation, c->localRotation)) < 0.99999f) {
        body.shapeDirty = true;
        break;
      }
    }
  }
  const bool reshape = body.shapeDirty || rb.centerOfMass != body.centerOfMass;
  const int group = rb.isKinematic() ? kKinematic : kDynamic;
  // Group and mask are fixed when a body joins the world, so a switch between kinematic and
  // dynamic has to take it out and add it again below. A reshape does the same, which also drops
  // contacts that refer to old children.
  if (reshape || group != body.group) {
    if (body.inWorld) world_->removeRigidBody(&rigid);
    body.inWorld = false;
    if (reshape) {
      rebuildCompound(body);
      body.fresh = true;  // the body's frame sits at the centre of mass: place it again
    }
    int flags = rigid.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (rb.isKinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rigid.setCollisionFlags(flags);
    // The speed Bullet derived from kinematic moves must not fling the body once it turns dynamic.
    if (body.group == kKinematic && group == kDynamic) {
      rigid.setLinearVelocity(btVector3(0, 0, 0));
      rigid.setAngularVelocity(btVector3(0, 0, 0));
    }
    body.mass = -1.0f;
  }
  if (body.constraints != rb.constraints()) {
    const unsigned k = rb.constraints();
    const btVector3 linear(k & RigidBody::FreezePositionX ? 0.0f : 1.0f, k & RigidBody::FreezePositionY ? 0.0f : 1.0f,
                           k & RigidBody::FreezePositionZ ? 0.0f : 1.0f);
    const btVector3 angular(k & RigidBody::FreezeRotationX ? 0.0f : 1.0f, k & RigidBody::FreezeRotationY ? 0.0f : 1.0f,
                            k & RigidBody::FreezeRotationZ ? 0.0f : 1.0f);
    rigid.setLinearFactor(linear);
    rigid.setAngularFactor(angular);
    // The factors only hold back later changes, so speed already present along a newly frozen axis
    // is removed here.
    rigid.setLinearVelocity(rigid.getLinearVelocity() * linear);
    rigid.setAngularVelocity(rigid.getAngularVelocity() * angular);
    body.constraints = k;
    // Freezing or freeing all three position axes switches applyMass between a fixed and a movable
    // body.
    body.mass = -1.0f;
  }
  if (body.mass != rb.mass) applyMass(body);
  if (body.linearDamping != rb.linearDamping || body.angularDamping != rb.angularDamping) {
    rigid.setDamping(rb.linearDamping, rb.angularDamping);
    body.linearDamping = rb.linearDamping;
    body.angularDamping = rb.angularDamping;
  }
  // A queued move or turn is written to the transform once, and the body then takes its pose from
  // there on each step. A dynamic body takes it only when fresh; at other times the simulation
  // owns its pose.
  if (rb.isKinematic()) {
    if (rb.hasMove_) rb.transform().setPosition(rb.movePosition_);
    if (rb.hasTurn_) rb.transform().setRotation(rb.moveRotation_);
    rb.hasMove_ = rb.hasTurn_ = false;
    placeFromTransform(body);
  } else if (body.fresh) {
    placeFromTransform(body);
  }
  body.fresh = false;
  if (!body.inWorld) {
    world_->addRigidBody(&rigid, group, maskOf(group));
    // Joining overwrites the body's gravity with the world's, so it is set again from gravity().
    if (!rb.isKinematic()) rigid.setGravity(bt(gravity()));
    body.inWorld = true;
    body.group = group;
  }
}

// The order counts: leavers go first, then ownership is settled, then moved transforms mark their
// colliders, then bodies are synced, and the due colliders come last. syncBody may move a
// kinematic body's transform, so the triggers riding on it must read their pose after that.
void PhysicsWorld::sync() {
  // Objects waiting for the end-of-frame destroy leave now, so their trigger
  // pairs exit at this step like switched-off ones.
  if (destroysSeen_ != SceneObject::destroyRequests()) {
    destroysSeen_ = SceneObject::destroyRequests();
    // Collected first, because leave erases from the list being walked.
    std::vector<Collider*> going;
    for (auto& c : colliders_) {
      if (c->collider->object().destroyPending()) going.push_back(c->collider);
    }
    // False although the objects are being destroyed: they still exist at this step's dispatch,
    // which raises the exits. Their later onDisable finds world_ null and does nothing.
    for (Collider* c : going) leave(*c, false);
  }
  if (structureDirty_) reclassify();
  markMoved();
  for (ColliderEntry* c : riders_) {
    if (!c->collider->isTrigger && c->object) {
      removeObject(*c);  // a body's trigger turned solid: it joins the compound
      c->body->shapeDirty = true;
    }
  }
  for (auto& b : bodies_) syncBody(*b);
  // In registration order, as Bullet was given them before: its pair order,
  // and so the hook order, follows the order objects join it.
  std::vector<ColliderEntry*> due;
  // Swapped out, so anything marked from here on waits for the next step.
  due.swap(due_);
  // The simulation moves bodies without marking their colliders, so riders are looked at on each
  // step. Those already due are in the list and must not go in twice.
  for (ColliderEntry* c : riders_) {
    if (!c->due) due.push_back(c);
  }
  std::sort(due.begin(), due.end(), [](const ColliderEntry* a, const ColliderEntry* b) { return a->id < b->id; });
  synced_ = 0;
  for (ColliderEntry* c : due) {
    c->due = false;
    if (c->body && !c->collider->isTrigger) continue;  // lives in its body's compound
    syncCollider(*c);
    ++synced_;
  }
}

// The reverse of placeFromTransform: the rotated centre of mass is taken off again to get the
// object's origin. Kinematic bodies are left out because their transform is the source of the
// pose.
void PhysicsWorld::writeBack() {
  for (auto& b : bodies_) {
    if (!b->inWorld || b->body->isKinematic()) continue;
    const btTransform& pose = b->rigid->getWorldTransform();
    const glm::quat rotation = gl(pose.getRotation());
    Transform& t = b->body->transform();
    t.setRotation(rotation);
    t.setPosition(gl(pose.getOrigin()) - rotation * b->body->centerOfMass);
  }
}

// Finds the collider behind a Bullet object. For a body the child index picks the solid, and a
// negative or too large index falls back to the first one. Null for a body without solids.
Collider* PhysicsWorld::colliderOf(const btCollisionObject* object, int childIndex) const {
  if (object->getUserIndex() == kColliderObject) {
    return static_cast<const ColliderEntry*>(object->getUserPointer())->collider;
  }
  if (object->getUserIndex() == kBodyObject) {
    const auto* body = static_cast<const BodyEntry*>(object->getUserPointer());
    if (body->solids.empty()) return nullptr;
    const std::size_t i = childIndex >= 0 ? static_cast<std::size_t>(childIndex) : 0;
    return i < body->solids.size() ? body->solids[i]->collider : body->solids.front()->collider;
  }
  return nullptr;
}

// Goes through Bullet's contact points and passes each touching pair of colliders to the tracker.
// The pair may come up again in another manifold; the tracker merges those.
void PhysicsWorld::collectContacts() {
  const int manifolds = dispatcher_->getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
    const btCollisionObject* o0 = manifold->getBody0();
    const btCollisionObject* o1 = manifold->getBody1();
    const bool compound0 = o0->getUserIndex() == kBodyObject;
    const bool compound1 = o1->getUserIndex() == kBodyObject;
    Collider* last0 = nullptr;
    Collider* last1 = nullptr;
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      // The point's index names a child only on a compound. On other shapes it can mean something
      // else, such as a triangle, so -1 is passed.
      Collider* c0 = colliderOf(o0, compound0 ? point.m_index0 : -1);
      Collider* c1 = colliderOf(o1, compound1 ? point.m_index1 : -1);
      if (!c0 || !c1 || (c0 == last0 && c1 == last1)) continue;
      const bool trigger = c0->isTrigger || c1->isTrigger;
      // A positive distance is a gap. At 0.005 two solids count as touching, but a trigger does
      // not yet see its visitor.
      if (point.getDistance() > (trigger ? 0.0f : kCollisionSlop)) continue;
      const ColliderEntry* e0 = entryOf(*c0);
      const ColliderEntry* e1 = entryOf(*c1);
      // Colliders on the same body do not touch each other. The null test is needed because two
      // colliders without a body would otherwise look like one body.
      if (!e0 || !e1 || (e0->body && e0->body == e1->body)) continue;
      // Remembered only once a point has passed the tests, so a pair whose first point is too far
      // apart can still count through a later one.
      last0 = c0;
      last1 = c1;
      ContactTracker::Touch touch;
      touch.a = c0;
      touch.b = c1;
      touch.idA = e0->id;
      touch.idB = e1->id;
      touch.trigger = trigger;
      touch.point = gl(point.getPositionWorldOnB());
      const btRigidBody* r0 = btRigidBody::upcast(o0);
      const btRigidBody* r1 = btRigidBody::upcast(o1);
      // Velocity at the contact itself, spin included, which is why the offset from the centre of
      // mass goes in. A collider object that is no rigid body counts as still.
      const btVector3 v0 = r0 ? r0->getVelocityInLocalPoint(point.getPositionWorldOnA() - r0->getCenterOfMassPosition())
                              : btVector3(0, 0, 0);
      const btVector3 v1 = r1 ? r1->getVelocityInLocalPoint(point.getPositionWorldOnB() - r1->getCenterOfMassPosition())
                              : btVector3(0, 0, 0);
      // If a moves at 5 along X towards a resting b, this is (-5, 0, 0).
      touch.relativeVelocity = gl(v1 - v0);
      contacts_.touch(touch);
    }
  }
}

void PhysicsWorld::fixedStep() {
  sync();
  // With zero substeps allowed, Bullet takes one step of exactly this length and does not save up
  // time of its own.
  world_->stepSimulation(Time::fixedDeltaTime, 0, Time::fixedDeltaTime);
  ++steps_;
  // Comes before the dispatch so that hooks find the transforms where the step left them.
  writeBack();
  collectContacts();
  // Last, because hooks may add or remove colliders and bodies, which must not happen while the
  // manifolds are being walked.
  contacts_.dispatch();
}

namespace {

// One object's nearest hit, with the compound child it was on.
struct ChildRay : btCollisionWorld::ClosestRayResultCallback {
  using ClosestRayResultCallback::ClosestRayResultCallback;
  // For a compound Bullet passes the child's index in the triangle field. It reports only hits no
  // farther than the closest so far, so the child stored last belongs to the final hit.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorld) override {
    child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorld);
  }
  int child = -1;
};

// The nearest solid along a ray, skipping one body and every trigger. Boxes
// are met exactly (slab test): Bullet's convex cast loses centimetres on a
// ground box kilometres wide, and wheels stand on these rays.
struct NearestSolid : btBroadphaseRayCallback {
  // Fills in what the broadphase walk reads from its callback. A zero component gets a huge
  // inverse in place of a division by zero. As the direction has length 1, m_lambda_max is the
  // ray's length. The two points must differ, which raycast makes sure of.
  NearestSolid(const btVector3& from, const btVector3& to, const btCollisionObject* skip)
      : from(from), to(to), skip(skip) {
    const btVector3 direction = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = direction[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
    }
    m_lambda_max = direction.dot(to - from);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // Triggers have no contact response, so this test drops them.
    if (object == skip || !object->hasContactResponse() || proxy->m_collisionFilterGroup == kCameraOnly) return true;
    const btTransform& pose = object->getWorldTransform();
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      const btTransform inverse = pose.inverse();
      // Starts at the best fraction so far, so a box behind a nearer hit is rejected straight
      // away.
      btScalar t = fraction;
      btVector3 normal;
      // A ray starting inside meets no face, as Bullet's own tests have it.
      const bool hit = btRayAabb(inverse(from), inverse(to), -half, half, t, normal);
      if (hit && normal.length2() > 0.0f && t < fraction) {
        take(object, t, pose.getBasis() * -normal, -1);  // Bullet gives it pointing in
      }
      return true;
    }
    ChildRay ray(from, to);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to),
                                    const_cast<btCollisionObject*>(object), shape, pose, ray);
    // ChildRay starts afresh for each object, so its hit still has to beat the best one overall.
    if (ray.hasHit() && ray.m_closestHitFraction < fraction) {
      take(object, ray.m_closestHitFraction, ray.m_hitNormalWorld, ray.child);
    }
    return true;
  }

  void take(const btCollisionObject* object, btScalar t, const btVector3& n, int c) {
    hit = object;
    fraction = t;
    normal = n;
    child = c;
  }

  btVector3 from, to;
  const btCollisionObject* skip;
  const btCollisionObject* hit = nullptr;
  btScalar fraction = 1.0f;
  btVector3 normal{0, 1, 0};
  int child = -1;
};

}  // namespace

// The direction may have any length but zero, as it is normalised here. Nothing is returned for a
// zero direction, a distance of zero or less, or a ray that meets nothing.
std::optional<PhysicsWorld::RaycastHit> PhysicsWorld::raycast(glm::vec3 from, glm::vec3 direction, float maxDistance,
                                                              const RigidBody* ignore) {
  if (glm::length(direction) < 1e-6f || maxDistance <= 0.0f) return std::nullopt;
  const glm::vec3 to = from + glm::normalize(direction) * maxDistance;
  const btCollisionObject* skip = ignore ? static_cast<const btCollisionObject*>(ignore->body_) : nullptr;
  NearestSolid ray(bt(from), bt(to), skip);
  broadphase_->rayTest(bt(from), bt(to), ray);
  if (!ray.hit) return std::nullopt;
  RaycastHit hit;
  hit.point = from + (to - from) * ray.fraction;
  hit.normal = gl(ray.normal.normalized());
  // The fraction runs from 0 at the start to 1 at the end: 0.25 of a 20 unit ray is 5.
  hit.distance = ray.fraction * maxDistance;
  hit.collider = colliderOf(ray.hit, ray.hit->getUserIndex() == kBodyObject ? ray.child : -1);
  return hit;
}

namespace {
// The nearest solid the sphere meets, passing triggers, the caster's own
// body and, unless asked, camera-only shapes (by our own test: our
// collision groups are not Bullet's defaults).
struct NearestSolidSweep : btCollisionWorld::ClosestConvexResultCallback {
  NearestSolidSweep(const btVector3& from, const btVector3& to, const btCollisionObject* skip, bool cameraSight)
      : ClosestConvexResultCallback(from, to), skip(skip), cameraSight(cameraSight) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object != skip && object->hasContactResponse() &&
           (cameraSight || proxy->m_collisionFilterGroup != kCameraOnly);
  }
  const btCollisionObject* skip;
  bool cameraSight;
};

// Where a sweep met something, short of the collider it met.
PhysicsWorld::RaycastHit sweptHit(const btCollisionWorld::ClosestConvexResultCallback& sweep, float maxDistance) {
  PhysicsWorld::RaycastHit hit;
  // How far the shape travels before it touches, not how far away the contact point is: fraction
  // 0.3 of 10 units gives 3.
  hit.distance = sweep.m_closestHitFraction * maxDistance;
  hit.point = gl(sweep.m_hitPointWorld);
  hit.normal = gl(sweep.m_hitNormalWorld.normalized());
  return hit;
}
}  // namespace

std::optional<PhysicsWorld::RaycastHit> PhysicsWorld::sphereCast(glm::vec3 from, glm::vec3 direction, float maxDistance,
                                                                 float radius, const RigidBody* ignore,
                                                                 bool cameraSight) {
  if (glm::length(direction) < 1e-6f || maxDistance <= 0.0f || radius <= 0.0f) return std::nullopt;
  const glm::vec3 to = from + glm::normalize(direction) * maxDistance;
  const btCollisionObject* skip = ignore ? static_cast<const btCollisionObject*>(ignore->body_) : nullptr;
  btSphereShape sphere(radius);
  NearestSolidSweep sweep(bt(from), bt(to), skip, cameraSight);
  const btTransform start(btQuaternion::getIdentity(), bt(from));
  const btTransform end(btQuaternion::getIdentity(), bt(to));
  world_->convexSweepTest(&sphere, start, end, sweep);
  if (!sweep.hasHit()) return std::nullopt;
  RaycastHit hit = sweptHit(sweep, maxDistance);
  // The sweep keeps no child index, so a hit on a body names its first solid.
  hit.collider = colliderOf(sweep.m_hitCollisionObject, -1);
  return hit;
}

namespace {
// What a walker cannot pass: solids and the triggers tagged as it asks,
// met only while moving into them.
struct WalkerSweep : btCollisionWorld::ClosestConvexResultCallback {
  using Stops = std::function<bool(const btCollisionObject*)>;
  WalkerSweep(const btVector3& from, const btVector3& to, const btCollisionObject* skip, Stops stopsAt)
      : ClosestConvexResultCallback(from, to), skip(skip), stopsAt(std::move(stopsAt)), way((to - from).normalized()) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object == skip || proxy->m_collisionFilterGroup == kCameraOnly) return false;
    // A solid always stops the walker; a trigger does so only if stopsAt accepts it.
    return object->hasContactResponse() || stopsAt(object);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorld) override {
    // The normal may come in the object's own space and has to be in world space to compare with
    // the walking direction.
    const btVector3 normal =
        normalInWorld ? result.m_hitNormalLocal
                      : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    // A surface that faces along the way or sideways is passed over, so a walker can slide on the
    // floor or step away from a wall it touches. Walking along +X, a wall normal of (-1, 0, 0)
    // gives -1 and stops it, while a floor normal of (0, 1, 0) gives 0 and does not. Returning
    // without the base call leaves the closest hit as it was.
    if (normal.dot(way) >= 0.0f) return 1.0f;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorld);
  }
  const btCollisionObject* skip;
  Stops stopsAt;
  btVector3 way;
};
}  // namespace

std::optional<PhysicsWorld::RaycastHit> PhysicsWorld::capsuleCast(glm::vec3 from, glm::vec3 direction,
                                                                  float maxDistance, float radius, float height,
                                                                  const RigidBody* ignore, const std::string& stopTag) {
  if (glm::length(direction) < 1e-6f || maxDistance <= 0.0f || radius <= 0.0f) return std::nullopt;
  // `from` is the lowest point of the capsule, while Bullet places it by its middle. Height 1.8
  // with radius 0.3 lifts it by 0.9 and leaves 1.2 between the caps. A height of 0.4 is too short
  // for that radius, so it becomes a sphere lifted by 0.3.
  const glm::vec3 lift(0.0f, 0.5f * std::max(height, 2.0f * radius), 0.0f);
  const glm::vec3 start = from + lift;
  const glm::vec3 to = start + glm::normalize(direction) * maxDistance;
  const btCollisionObject* skip = ignore ? static_cast<const btCollisionObject*>(ignore->body_) : nullptr;
  btCapsuleShape capsule(radius, std::max(height - 2.0f * radius, 0.0f));
  // stopTag is captured by reference, which holds because the sweep does not outlive this call.
  WalkerSweep sweep(bt(start), bt(to), skip, [this, &stopTag](const btCollisionObject* object) {
    const Collider* trigger = object->getUserIndex() == kColliderObject ? colliderOf(object, -1) : nullptr;
    return trigger && trigger->object().compareTag(stopTag);
  });
  world_->convexSweepTest(&capsule, btTransform(btQuaternion::getIdentity(), bt(start)),
                          btTransform(btQuaternion::getIdentity(), bt(to)), sweep);
  if (!sweep.hasHit()) return std::nullopt;
  RaycastHit hit = sweptHit(sweep, maxDistance);
  hit.collider = colliderOf(sweep.m_hitCollisionObject, -1);
  return hit;
}

}  // namespace platform
