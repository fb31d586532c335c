#pragma once
#include <glm/glm.hpp>
#include <map>
#include <string>

namespace platform {
class ModelFile;
class SceneObject;
}  // namespace platform

// Puts a model file's nodes into the scene under `root`. A node whose name
// the game has made already under the same parent (a door leaf, a wheel, a
// lamp) is that object, where the game placed it; any other node becomes a
// new object at the file's transform. Each node's first part draws on its
// object, any further ones on children named after their material. Parts
// tinted "name" in the file take tints["name"] as their colour.
class ModelPlacer {
 public:
  static void place(const platform::ModelFile& model, platform::SceneObject& root,
                    const std::map<std::string, glm::vec3>& tints = {});
};
