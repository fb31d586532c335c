/*
 * Walks the model's nodes in order, matching each to a scene object by name or creating one, and
 * gives each part a renderer, recording the objects by node index so that later nodes can find
 * their parents.
 */
#include "art/ModelPlacer.h"

#include <memory>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelFile.h"

using platform::SceneObject;

void ModelPlacer::place(const platform::ModelFile& model, SceneObject& root,
                        const std::map<std::string, glm::vec3>& tints) {
  std::vector<SceneObject*> objects(model.nodes.size(), nullptr);
  for (std::size_t i = 0; i < model.nodes.size(); ++i) {
    const platform::ModelFile::Node& node = model.nodes[i];
    // A negative parent means the node hangs from `root`. Any other parent must come earlier in
    // the list, as its slot stays null until its own turn.
    SceneObject* parent = node.parent < 0 ? &root : objects[static_cast<std::size_t>(node.parent)];
    SceneObject* object = parent->child(node.name);
    if (!object) {
      object = &SceneObject::create(node.name, parent);
      object->transform().setLocalPosition(node.position);
      object->transform().setLocalRotation(node.rotation);
      object->transform().setLocalScale(node.scale);
    }
    objects[i] = object;
    for (std::size_t p = 0; p < node.parts.size(); ++p) {
      const platform::ModelFile::Part& part = node.parts[p];
      SceneObject& holder = p == 0 ? *object : SceneObject::create(part.material->name, object);
      auto& renderer = holder.add<platform::MeshRenderer>();
      renderer.mesh = part.mesh;
      renderer.material = part.material;
      if (const auto tint = tints.find(part.tint); !part.tint.empty() && tint != tints.end()) {
        // The tint goes on a copy, since other parts may share the file's material; the alpha
        // stays as the file has it.
        renderer.material = std::make_shared<platform::Material>(*part.material);
        renderer.material->color = glm::vec4(tint->second, part.material->color.a);
      }
      // Glass and lamps cast no shadow: the sun goes through the one, the other is light.
      renderer.castShadows = !part.material->transparent && part.material->emission <= 0.0f;
    }
  }
}
