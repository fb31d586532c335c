/*
 * Gives code-built models their shared pieces: boxes merged into one mesh by addBox, materials to
 * draw them with, and meshObject to hang the finished mesh in the scene.
 */
#include "art/ModelParts.h"

#include <glm/gtc/matrix_transform.hpp>
#include <utility>

#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

using platform::Mesh;
using platform::SceneObject;

std::shared_ptr<platform::Material> ModelParts::paint() {
  // Initialised once even if several threads call, and every caller gets the same object, so a
  // change to it shows on each model that uses it.
  static const auto shared = [] {
    auto m = std::make_shared<platform::Material>();
    m->name = "paint";
    return m;
  }();
  return shared;
}

std::shared_ptr<platform::Material> ModelParts::material(const std::string& name, glm::vec3 colour) {
  auto m = std::make_shared<platform::Material>();
  m->name = name;
  m->color = glm::vec4(colour, 1.0f);
  return m;
}

void ModelParts::addBox(Mesh& into, glm::vec3 centre, glm::vec3 size, glm::vec3 colour, glm::quat rotation) {
  // The matrices apply right to left: the box turns about its own origin first and then moves to
  // `centre`. The other way round it would swing about the mesh's origin.
  into.append(*Mesh::box(size), glm::translate(glm::mat4(1.0f), centre) * glm::mat4_cast(rotation), colour);
}

SceneObject& ModelParts::meshObject(const std::string& name, SceneObject* parent, std::shared_ptr<const Mesh> mesh,
                                    std::shared_ptr<platform::Material> material, bool castShadows) {
  SceneObject& object = SceneObject::create(name, parent);
  auto& renderer = object.add<platform::MeshRenderer>();
  renderer.mesh = std::move(mesh);
  renderer.material = std::move(material);
  renderer.castShadows = castShadows;
  return object;
}
