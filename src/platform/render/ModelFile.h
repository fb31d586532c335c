#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Material;
class Mesh;

// A model made in a modelling tool, read from binary glTF 2.0 (.glb): the
// node tree with names and transforms, and each node's triangles as meshes
// ready to draw. A file is never trusted: anything out of bounds or of a
// kind not read here gives `error`, "file: reason", and no nodes.
//
// A node's primitives are merged into as few parts as their materials
// allow: the opaque, untextured ones of the same metalness and roughness
// into one mesh coloured per vertex by their base colours; glass, glowing,
// textured and tinted materials each a part of their own. A node "<name>_far" is not a node: its parts become
// the `distant` shapes of <name>'s, `distantError` from its extras.
class ModelFile {
 public:
  struct Part {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    // The material's "tint" extra: the game paints these parts with a
    // colour of its own (a bus's catalogue colour); empty: as made.
    std::string tint;
  };
  struct Node {
    // Blender's suffix for a repeated name (".001", ".R") left off, so
    // copies of a part share the name the game looks for.
    std::string name;
    int parent = -1;  // index into `nodes`, -1 at the top
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    std::vector<Part> parts;
  };

  // Parents before their children.
  std::vector<Node> nodes;
  std::string error;

  static constexpr std::size_t kMaxFileBytes = 64u << 20;

  static ModelFile load(const std::string& path);
  // `bytes` came from `fileName` (named in the error).
  static ModelFile parse(const std::string& bytes, const std::string& fileName);

  // The first node called `name` whose parent is `parent`; -1 when none.
  int find(const std::string& name, int parent = -1) const;
};

}  // namespace platform
