/*
 * Owns a scene's objects in one flat list, while the tree is made of non-owning pointers between
 * their transforms. Adding or erasing an object must therefore keep both in step. Activation works
 * out the active flags for the whole tree before it syncs any behaviour, and unloading runs the
 * destroy hooks but leaves the objects in the list.
 */
#include "platform/core/Scene.h"

#include <algorithm>

namespace platform {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
  // Children first, so no object outlives its parent's transform.
  while (!objects_.empty()) objects_.pop_back();
}

SceneObject& Scene::create(std::string name, SceneObject* parent) {
  objects_.push_back(std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name))));
  // Refers to the object, not its slot in the list, so it stays valid when the vector grows.
  SceneObject& made = *objects_.back();
  if (parent) {
    made.transform_.parent_ = &parent->transform_;
    parent->transform_.children_.push_back(&made.transform_);
  }
  made.refreshHierarchy();
  return made;
}

std::vector<SceneObject*> Scene::roots() const {
  std::vector<SceneObject*> found;
  for (const auto& o : objects_) {
    if (!o->parent()) found.push_back(o.get());
  }
  return found;
}

void Scene::activate() {
  live_ = true;
  SceneObject::treeChanged();
  // Flags first: a behaviour may look for another before that one's onCreate ran.
  std::vector<SceneObject*> order;
  // Walks depth first, pushing in reverse so that objects pop in order: root A with children B and
  // C, then root D, gives A, B, C, D.
  std::vector<SceneObject*> stack;
  const auto rootList = roots();
  for (auto it = rootList.rbegin(); it != rootList.rend(); ++it) stack.push_back(*it);
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    const SceneObject* p = o->parent();
    // The parent was popped earlier, so its flag is already up to date here.
    o->activeInHierarchy_ = o->activeSelf_ && (!p || p->activeInHierarchy_);
    order.push_back(o);
    const auto& kids = o->transform_.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->object());
  }
  for (SceneObject* o : order) {
    // Counts by index and reads the size afresh each time, so behaviours added during the loop are
    // reached too.
    for (std::size_t i = 0; i < o->behaviours_.size(); ++i) o->syncBehaviour(*o->behaviours_[i]);
  }
}

void Scene::unload() {
  for (SceneObject* root : roots()) root->runDestroyHooks();
  // Objects made by onDestroy/onDisable hooks are dropped without hooks.
  for (const auto& o : objects_) o->runDestroyHooks();
}

// The object must be in this scene's list, as the found position is used directly. Ownership
// passes to the caller; the transform links stay as they were.
std::unique_ptr<SceneObject> Scene::release(SceneObject& object) {
  auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& o) { return o.get() == &object; });
  std::unique_ptr<SceneObject> taken = std::move(*it);
  objects_.erase(it);
  return taken;
}

void Scene::adopt(std::unique_ptr<SceneObject> object) { objects_.push_back(std::move(object)); }

void Scene::erase(SceneObject& object) {
  SceneObject::treeChanged();
  // Loops over a copy, because each child erased takes itself out of this object's children_.
  for (Transform* c : std::vector<Transform*>(object.transform_.children())) erase(c->object());
  if (Transform* p = object.transform_.parent()) {
    auto& siblings = p->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &object.transform_), siblings.end());
    object.transform_.parent_ = nullptr;
  }
  // Destroyed last, once its children are gone and its parent no longer points to it.
  release(object).reset();
}

}  // namespace platform
