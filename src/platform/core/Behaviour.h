#pragma once
#include <cstdint>
#include <functional>
#include <memory>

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
//  - onFirstFrame: once, at the start of the first frame in which the
//    behaviour is active and enabled, before that frame's fixed steps.
//  - each frame: fixedUpdate (0..n times, one per fixed step, before the
//    physics step and its trigger/collision hooks), update, then routines and
//    delayed calls, then lateUpdate.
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

 private:
  friend class SceneObject;
  friend class Engine;
  SceneObject* owner_ = nullptr;
  std::shared_ptr<int> life_;
  bool enabled_ = true;
  bool created_ = false;
  bool enableCalled_ = false;  // onEnable ran and onDisable has not yet
  bool started_ = false;
  std::uint64_t sequence_ = 0;  // creation order, which hooks run in
};

}  // namespace platform
