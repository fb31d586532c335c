#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "art/ModelParts.h"

namespace platform {
class Material;
class Mesh;
class SceneObject;
}  // namespace platform

// The game's low-poly art, made in code and shared by both scenes (the
// buses are in art/BusModels). Static parts are merged into one mesh each,
// coloured per vertex, so a model is a handful of draw calls. The mesh appenders touch no scene and may run on a
// worker thread; the object makers run on the main thread.
//
// Models stand on their origin (y = 0 is the ground) and face -Z.
class Models : public ModelParts {
 public:
  struct Actor {
    platform::SceneObject* root = nullptr;
    std::vector<platform::SceneObject*> wheels;  // spin about their local X
  };

  // A large static model split by square cells of the ground, one mesh a
  // cell: the renderer can leave out the cells out of view and thin out the
  // far ones, which it cannot do for one mesh around the whole level.
  class Cells {
   public:
    explicit Cells(float size) : size_(size) {}
    // The mesh of the cell under `position`, to append a part standing there.
    platform::Mesh& at(glm::vec3 position);
    std::vector<std::shared_ptr<platform::Mesh>> meshes() const;

   private:
    float size_;
    std::map<std::pair<int, int>, std::shared_ptr<platform::Mesh>> cells_;
  };

  // Mesh appenders (thread-safe: they only fill `into`), beside ModelParts::addBox.
  // A building with windows, in three looks: its walls for the facade
  // surface (tinted `colour`), its roof slab for the roof surface, and the
  // plant on the roof and the door in front for the paint.
  static void addBuilding(platform::Mesh& walls, platform::Mesh& roof, platform::Mesh& painted, glm::vec3 position,
                          float headingDegrees, glm::vec3 size, glm::vec3 colour);
  static void addTree(platform::Mesh& into, glm::vec3 position, float scale);
  static void addRock(platform::Mesh& into, glm::vec3 position, float scale, unsigned seed);
  static std::shared_ptr<platform::Mesh> soldierPart(const std::string& part, glm::vec3 uniform);

  // Object makers. Each returns the root, made under `parent`.
  // Children "Body", "Head", "ArmL", "ArmR", "LegL", "LegR" for the figure animator.
  static platform::SceneObject& soldier(const std::string& name, platform::SceneObject* parent,
                                        glm::vec3 uniform = kUniform);
  // Posts, and the child "Arm" that lifts about its local Z; spans `width` along X.
  static platform::SceneObject& checkpostBarrier(const std::string& name, platform::SceneObject* parent, float width);
  // Children: 0 the pick-up burst (inactive), 1 the crate, 2 the coin.
  static platform::SceneObject& coinBox(const std::string& name, platform::SceneObject* parent);
  // The arch on the object itself; child 0 the pass flash (inactive).
  static platform::SceneObject& checkpointGate(const std::string& name, platform::SceneObject* parent, float width);
  // A scrolling water surface of `size` (x, z) with its own material.
  static platform::SceneObject& water(const std::string& name, platform::SceneObject* parent, glm::vec2 size);
  static platform::SceneObject& road(const std::string& name, platform::SceneObject* parent,
                                     const std::vector<glm::vec3>& line, float width);
  static platform::SceneObject& parkingBay(const std::string& name, platform::SceneObject* parent, glm::vec2 size);
  static platform::SceneObject& routeArrow(const std::string& name, platform::SceneObject* parent);
  // Where the soldier boards: a soft ring on the ground round the parent,
  // and an arrow turning over the door, `toDoor` from the parent.
  static platform::SceneObject& entryMarker(const std::string& name, platform::SceneObject* parent, glm::vec3 toDoor);
  static Actor roadActor(const std::string& name, platform::SceneObject* parent, glm::vec3 colour);

  static constexpr glm::vec3 kUniform{0.33f, 0.40f, 0.24f};
};
