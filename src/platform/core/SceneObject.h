#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

namespace platform {

class Scene;

// An entity of the scene graph: name, tag, active flag, transform and
// behaviours. Its scene owns it; everyone else holds a Ref.
class SceneObject {
 public:
  // A new object in the parent's scene, or in the active scene.
  static SceneObject& create(std::string name, SceneObject* parent = nullptr);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& name() const { return name_; }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  // "Parent/Child" from the root, as scripts name objects.
  std::string path() const;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }
  SceneObject* parent() const;
  // A descendant by name or "Child/Grandchild" path, inactive ones too.
  SceneObject* child(std::string_view path) const;

  template <class T, class... Args>
  T& add(Args&&... args) {
    auto behaviour = std::make_unique<T>(std::forward<Args>(args)...);
    behaviour->frameHooks_ = Behaviour::frameHooksOf<T>();
    T& added = *behaviour;
    attach(std::move(behaviour));
    return added;
  }
  template <class T>
  T* get() const {
    for (const auto& b : behaviours_) {
      if (auto* t = as<T>(*b)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> getAll() const {
    std::vector<T*> found;
    for (const auto& b : behaviours_) {
      if (auto* t = as<T>(*b)) found.push_back(t);
    }
    return found;
  }
  // This object's or a descendant's; inactive descendants only on request.
  template <class T>
  T* getInChildren(bool includeInactive = false) const {
    if (T* own = get<T>()) return own;
    for (Transform* c : transform_.children()) {
      if (!includeInactive && !c->object().activeSelf()) continue;
      if (T* found = c->object().getInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <class T>
  T* getInParent() const {
    for (const SceneObject* o = this; o; o = o->parent()) {
      if (T* found = o->get<T>()) return found;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

  // Removed at the end of the frame, with its children.
  void destroy();
  bool destroyPending() const { return destroyPending_; }
  // Grows with every destroy(): what waits on pending destroys looks again.
  static std::uint64_t destroyRequests() { return destroyRequests_; }
  // Moves the object (made a root) to the scene that outlives scene loads.
  void keepAcrossLoads();

  std::shared_ptr<const void> lifeToken() const { return life_; }

  // Grows with every change to which objects and behaviours are live, which
  // are enabled, and how objects hang together: what is worked out from the
  // tree (the HUD's draw order, say) holds while it stays the same.
  static std::uint64_t treeVersion() { return treeVersion_; }

  // Searches over the active objects of the loaded scenes.
  static SceneObject* find(std::string_view name);
  static SceneObject* findWithTag(std::string_view tag);
  static std::vector<SceneObject*> findAllWithTag(std::string_view tag);
  template <class T>
  static T* findObjectOfType();
  template <class T>
  static std::vector<T*> findObjectsOfType();

 private:
  friend class Scene;
  friend class Transform;
  friend class Engine;
  friend class Behaviour;
  SceneObject(Scene& scene, std::string name);

  void attach(std::unique_ptr<Behaviour> behaviour);
  void parentChanged();
  void refreshHierarchy();
  void syncBehaviour(Behaviour& behaviour);
  void markDestroyed();
  void runDestroyHooks();

  static void treeChanged() { ++treeVersion_; }
  // A final class is matched by its type alone, far cheaper than a cast
  // that must search the hierarchy (colliders are looked up every frame).
  template <class T>
  static T* as(Behaviour& b) {
    if constexpr (std::is_final_v<T>) {
      return typeid(b) == typeid(T) ? static_cast<T*>(&b) : nullptr;
    } else {
      return dynamic_cast<T*>(&b);
    }
  }

  static inline std::uint64_t treeVersion_ = 0;
  static inline std::uint64_t destroyRequests_ = 0;
  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // computed; true once live and active
  bool destroyPending_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Behaviour>> behaviours_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace platform

#include "platform/core/Engine.h"

namespace platform {
template <class T>
T* SceneObject::findObjectOfType() {
  T* found = nullptr;
  Engine::get().forEachActiveObject([&](SceneObject& o) {
    if (!found) found = o.get<T>();
    return found == nullptr;
  });
  return found;
}
template <class T>
std::vector<T*> SceneObject::findObjectsOfType() {
  std::vector<T*> found;
  Engine::get().forEachActiveObject([&](SceneObject& o) {
    for (T* t : o.getAll<T>()) found.push_back(t);
    return true;
  });
  return found;
}
}  // namespace platform
