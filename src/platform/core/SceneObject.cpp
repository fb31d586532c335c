/*
 * Keeps each object's active state and its behaviours' hooks in step with the tree. Changes of
 * activity or parent go through refreshHierarchy(), which settles flags for a subtree and then
 * lets syncBehaviour() call the hooks that are due. Hooks wait until the scene is live.
 * Destruction is split: destroy() marks and queues, runDestroyHooks() says goodbye to the
 * behaviours, and resetting the life tokens empties the Refs that point here.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace platform {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

// Tokens go before the members are torn down, so a Ref used in a behaviour's destructor already
// reads as empty.
SceneObject::~SceneObject() {
  life_.reset();
  for (auto& b : behaviours_) b->life_.reset();
}

// A child joins its parent's scene, which need not be the active one.
SceneObject& SceneObject::create(std::string name, SceneObject* parent) {
  Scene& scene = parent ? parent->scene() : Engine::get().activeScene();
  return scene.create(std::move(name), parent);
}

std::string SceneObject::path() const {
  const SceneObject* p = parent();
  return p ? p->path() + "/" + name_ : name_;
}

SceneObject* SceneObject::parent() const { return transform_.parent() ? &transform_.parent()->object() : nullptr; }

SceneObject* SceneObject::child(std::string_view path) const {
  Transform* t = transform_.find(path);
  return t ? &t->object() : nullptr;
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshHierarchy();
}

// In a live scene with this object active, onCreate and onEnable may run before this returns, so
// the owner is set first.
void SceneObject::attach(std::unique_ptr<Behaviour> behaviour) {
  Behaviour& b = *behaviour;
  b.owner_ = this;
  behaviours_.push_back(std::move(behaviour));
  treeChanged();
  Engine::get().registerBehaviour(b);
  if (scene_->live()) syncBehaviour(b);
}

void SceneObject::parentChanged() { refreshHierarchy(); }

void SceneObject::refreshHierarchy() {
  treeChanged();
  if (!scene_->live()) return;
  // Settle the flags of the whole subtree first, so hooks see a consistent tree.
  std::vector<SceneObject*> changed;
  std::vector<SceneObject*> stack{this};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    const SceneObject* p = o->parent();
    const bool now = o->activeSelf_ && (!p || p->activeInHierarchy_);
    // An unchanged object ends the descent, since nothing below it can change either: a child
    // switched off itself stays off when its parent goes on. The starting object is always
    // handled.
    if (now == o->activeInHierarchy_ && o != this) continue;
    o->activeInHierarchy_ = now;
    changed.push_back(o);
    const auto& kids = o->transform_.children();
    // Pushed in reverse so that the stack yields children in their own order.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->object());
  }
  for (SceneObject* o : changed) {
    // Goes by index because a hook may attach another behaviour and make the vector reallocate.
    for (std::size_t i = 0; i < o->behaviours_.size(); ++i) o->syncBehaviour(*o->behaviours_[i]);
    if (!o->activeInHierarchy_) {
      for (auto& b : o->behaviours_) Engine::get().scheduler().stopRoutines(*b);
    }
  }
}

// Can be called at any time: it compares the wanted state with the hooks already called and runs
// only what is missing. Each flag is set before its hook, so a hook that leads back here does not
// run twice.
void SceneObject::syncBehaviour(Behaviour& b) {
  if (!scene_->live() || !b.life_) return;
  if (activeInHierarchy_ && !b.created_) {
    b.created_ = true;
    b.onCreate();
  }
  // Worked out after onCreate, which may itself have disabled the behaviour or deactivated the
  // object.
  const bool want = activeInHierarchy_ && b.enabled_ && b.created_;
  if (want != b.enableCalled_) treeChanged();
  if (want && !b.enableCalled_) {
    b.enableCalled_ = true;
    Engine::get().behaviourEnabled(b);
    b.onEnable();
  } else if (!want && b.enableCalled_) {
    b.enableCalled_ = false;
    Engine::get().behaviourDisabled(b);
    b.onDisable();
  }
}

void SceneObject::destroy() {
  if (destroyPending_) return;
  markDestroyed();
  ++destroyRequests_;
  Engine::get().queueDestroy(*this);
}

// Marks descendants too, so a later destroy() on one of them does not queue it again.
void SceneObject::markDestroyed() {
  destroyPending_ = true;
  for (Transform* c : transform_.children()) c->object().markDestroyed();
}

void SceneObject::runDestroyHooks() {
  treeChanged();
  // Children come first, from a copy of the list, since their hooks may change the parentage.
  for (Transform* c : std::vector<Transform*>(transform_.children())) c->object().runDestroyHooks();
  for (auto& b : behaviours_) {
    // A behaviour whose token is gone has had its hooks, so a second pass skips it.
    if (!b->life_) continue;
    if (b->enableCalled_) {
      b->enableCalled_ = false;
      Engine::get().behaviourDisabled(*b);
      b->onDisable();
    }
    if (b->created_) b->onDestroy();
    Engine::get().scheduler().stopAll(*b);
    Engine::get().forgetBehaviour(*b);
    // Reset last, so that Refs to the behaviour still work inside its own onDisable and onDestroy.
    b->life_.reset();
  }
  activeInHierarchy_ = false;
  destroyPending_ = true;
}

void SceneObject::keepAcrossLoads() {
  Scene& persistent = Engine::get().persistentScene();
  if (scene_ == &persistent) return;
  treeChanged();
  transform_.setParent(nullptr);
  std::vector<SceneObject*> subtree{this};
  // The list grows while it is walked, until it holds the whole subtree.
  for (std::size_t i = 0; i < subtree.size(); ++i) {
    for (Transform* c : subtree[i]->transform_.children()) subtree.push_back(&c->object());
  }
  for (SceneObject* o : subtree) {
    // The old scene is noted before the pointer changes, because it still owns the object and must
    // release it.
    Scene& from = *o->scene_;
    o->scene_ = &persistent;
    persistent.adopt(from.release(*o));
  }
}

SceneObject* SceneObject::find(std::string_view name) {
  SceneObject* found = nullptr;
  Engine::get().forEachActiveObject([&](SceneObject& o) {
    if (o.name_ == name) found = &o;
    // True while nothing has matched, then false to end the walk at the first match.
    return found == nullptr;
  });
  return found;
}

SceneObject* SceneObject::findWithTag(std::string_view tag) {
  SceneObject* found = nullptr;
  Engine::get().forEachActiveObject([&](SceneObject& o) {
    if (o.tag_ == tag) found = &o;
    return found == nullptr;
  });
  return found;
}

std::vector<SceneObject*> SceneObject::findAllWithTag(std::string_view tag) {
  std::vector<SceneObject*> found;
  Engine::get().forEachActiveObject([&](SceneObject& o) {
    if (o.tag_ == tag) found.push_back(&o);
    return true;
  });
  return found;
}

}  // namespace platform
