#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
}

// Development aid on the parent of a waypoint chain: lines from child to
// child, a cyan sphere on the first, a green one on the last, cubes between.
// Drawn only while debugView is set; normal play never builds anything.
class GizmosWayPointShower : public platform::Behaviour {
 public:
  struct Gizmo {
    enum class Kind { Line, Sphere, Cube };
    Kind kind;
    glm::vec3 from;  // line start, or the centre
    glm::vec3 to;    // line end
    float size;      // sphere radius, cube edge
    glm::vec4 color;
  };

  static bool debugView;

  glm::vec4 GizmosColor{0.0f};  // the intermediate cubes

  // The chain's shapes in drawing order: all lines first, then one per child.
  std::vector<Gizmo> OnDrawGizmos() const;

  void lateUpdate() override;
  void onDisable() override;

 private:
  void build();
  void drop();
  platform::Ref<platform::SceneObject> drawing_;
};
