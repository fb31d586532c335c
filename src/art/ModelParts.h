#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>

namespace platform {
class Material;
class Mesh;
class SceneObject;
}  // namespace platform

// What every model made in code is built of: vertex-coloured boxes merged
// into one mesh, its materials, and a mesh on an object of its own.
class ModelParts {
 public:
  // The one material of vertex-coloured models.
  static std::shared_ptr<platform::Material> paint();
  static std::shared_ptr<platform::Material> material(const std::string& name, glm::vec3 colour);

  // Thread-safe: only fills `into`.
  static void addBox(platform::Mesh& into, glm::vec3 centre, glm::vec3 size, glm::vec3 colour,
                     glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

  // A mesh on its own object, made under `parent` (main thread).
  static platform::SceneObject& meshObject(const std::string& name, platform::SceneObject* parent,
                                           std::shared_ptr<const platform::Mesh> mesh,
                                           std::shared_ptr<platform::Material> material, bool castShadows = true);
};
