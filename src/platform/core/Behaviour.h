#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/core/Routine.h"
#include "platform/core/Scheduler.h"

namespace platform {

class SceneObject;
class Transform;
class Collider;
struct Collision;

// A component of a scene object: game logic and engine parts alike.
//
// Hook order, the same for every behaviour:
//  - onCreate: once, the first time its object is active in the hierarchy
//    (for objects of a loading scene: when the scene is switched in; for an
//    object made during play: as soon as it is added). Runs even when the
//    behaviour itself is disabled.
//  - onEnable: right after onCreate, and each time the object becomes active
//    in the hierarchy again while the behaviour is enabled.
//  - onFirstFrame: once, before the behaviour's first update. It runs at the
//    start of the first frame in which the behaviour is active and enabled,
//    before that frame's fixed steps; a behaviour switched on during those
//    steps (by a trigger hook, say) gets it in a second pass after them,
//    before the frame's updates. One enabled and disabled again before
//    either pass waits until it is enabled once more.
//  - each frame: fixedUpdate (0..n times, one per fixed step, before the
//    physics step and its trigger/collision hooks), update, then routines and
//    delayed calls, then lateUpdate.
//  - trigger and collision hooks, after each physics step: every event of the
//    step is worked out before any is raised; exits come first (pairs that
//    parted, and those of colliders switched off since the last step), then
//    enters, stays and collision enters in a fixed pair order. Each goes to
//    the behaviours of both colliders' objects and of the object carrying
//    the rigid body. An enter, stay or collision is dropped when a hook
//    earlier in the step switched either side off. A collider being
//    destroyed raises its trigger exits at once, while it can still be named.
//  - onDisable: when deactivated or disabled, and before onDestroy.
//  - onDestroy: once, at the end of the frame its object was destroyed in,
//    or when its scene is unloaded; only if onCreate ran.
// Deactivating the object stops its routines (delayed calls go on);
// destroying it stops both.
class Behaviour {
 public:
  Behaviour();
  virtual ~Behaviour();
  Behaviour(const Behaviour&) = delete;
  Behaviour& operator=(const Behaviour&) = delete;

  SceneObject& object() const { return *owner_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onFirstFrame() {}
  virtual void fixedUpdate() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onCollisionEnter(Collision&) {}
  virtual void onDestroy() {}

  TaskId startRoutine(Routine routine);
  void stopAllRoutines();
  TaskId invoke(std::function<void()> call, float delay);
  TaskId invokeRepeating(std::function<void()> call, float delay, float period);

  std::shared_ptr<const void> lifeToken() const { return life_; }

  // The frame hooks a class declares (itself or a base below Behaviour):
  // the engine walks each hook's behaviours only, so the thousand colliders
  // of a level, which declare none, cost the frame nothing.
  enum FrameHook : unsigned char { kFirstFrame = 1, kFixedUpdate = 2, kUpdate = 4, kLateUpdate = 8 };
  template <class T>
  static constexpr unsigned char frameHooksOf() {
    using Hook = void (Behaviour::*)();
    return (std::is_same_v<decltype(&T::onFirstFrame), Hook> ? 0 : kFirstFrame) |
           (std::is_same_v<decltype(&T::fixedUpdate), Hook> ? 0 : kFixedUpdate) |
           (std::is_same_v<decltype(&T::update), Hook> ? 0 : kUpdate) |
           (std::is_same_v<decltype(&T::lateUpdate), Hook> ? 0 : kLateUpdate);
  }

 private:
  friend class SceneObject;
  friend class Engine;
  SceneObject* owner_ = nullptr;
  std::shared_ptr<int> life_;
  bool enabled_ = true;
  unsigned char frameHooks_ = kFirstFrame | kFixedUpdate | kUpdate | kLateUpdate;
  bool created_ = false;
  bool enableCalled_ = false;  // onEnable ran and onDisable has not yet
  bool started_ = false;
  std::uint64_t sequence_ = 0;  // creation order, which hooks run in
};

}  // namespace platform
