#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/SceneObject.h"

namespace platform {

// The objects of one loaded scene. Hooks of its objects run only once the
// scene is live (switched in); until then it can be built freely.
class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  bool live() const { return live_; }

  SceneObject& create(std::string name, SceneObject* parent = nullptr);
  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
  std::vector<SceneObject*> roots() const;

 private:
  friend class Engine;
  friend class SceneObject;
  void activate();
  void unload();
  std::unique_ptr<SceneObject> release(SceneObject& object);
  void adopt(std::unique_ptr<SceneObject> object);
  void erase(SceneObject& object);

  std::string name_;
  bool live_ = false;
  std::vector<std::unique_ptr<SceneObject>> objects_;
};

}  // namespace platform
