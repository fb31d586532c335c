/*
 * Turns the child positions of a waypoint chain into shapes and bakes them into a single unlit
 * mesh while debugView is set. lateUpdate() compares the flag with drawing_ and builds or drops
 * only when they disagree, so a drawing keeps the positions it was built with until it is dropped
 * and built again.
 */
#include "scenery/GizmosWayPointShower.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

bool GizmosWayPointShower::debugView = false;

namespace {
constexpr glm::vec4 kLineColor{1.0f};
constexpr glm::vec4 kFirstColor{0.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kLastColor{0.0f, 1.0f, 0.0f, 1.0f};
constexpr float kLineWidth = 0.08f;

// A thin box from a to b.
glm::mat4 lineBox(glm::vec3 a, glm::vec3 b) {
  const glm::vec3 along = b - a;
  const float length = glm::length(along);
  glm::mat4 m = glm::translate(glm::mat4(1.0f), (a + b) * 0.5f);
  // Coinciding points have no direction and would divide by zero, so the box stays unrotated.
  if (length > 1e-6f) {
    const glm::vec3 dir = along / length;
    // An up vector parallel to the line would leave quatLookAt no sideways axis, so near-vertical
    // lines use X instead.
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    m *= glm::mat4_cast(glm::quatLookAt(dir, up));
  }
  // The rotation laid the local Z axis along the line, so the length goes on Z.
  return glm::scale(m, glm::vec3(kLineWidth, kLineWidth, length));
}
}  // namespace

std::vector<GizmosWayPointShower::Gizmo> GizmosWayPointShower::OnDrawGizmos() const {
  const auto& points = transform().children();
  std::vector<Gizmo> shapes;
  // Written as i + 1 < size because size - 1 is unsigned and would wrap round for a chain without
  // children.
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    shapes.push_back({Gizmo::Kind::Line, points[i]->position(), points[i + 1]->position(), 0.0f, kLineColor});
  }
  for (std::size_t i = 0; i < points.size(); ++i) {
    const glm::vec3 at = points[i]->position();
    // Tested before the last-point case, so a lone child gets the first colour.
    if (i == 0) {
      shapes.push_back({Gizmo::Kind::Sphere, at, at, 1.0f, kFirstColor});
    } else if (i + 1 == points.size()) {
      shapes.push_back({Gizmo::Kind::Sphere, at, at, 1.0f, kLastColor});
    } else {
      shapes.push_back({Gizmo::Kind::Cube, at, at, 1.0f, GizmosColor});
    }
  }
  return shapes;
}

void GizmosWayPointShower::lateUpdate() {
  if (debugView && !drawing_) build();
  if (!debugView && drawing_) drop();
}

// The drawing is a separate scene object, not a child, so it is removed explicitly here.
void GizmosWayPointShower::onDisable() { drop(); }

// One mesh in world space on an object of its own: a child would join the chain.
void GizmosWayPointShower::build() {
  auto mesh = std::make_shared<platform::Mesh>();
  const auto sphere = platform::Mesh::sphere(1.0f, 8);
  const auto cube = platform::Mesh::box(glm::vec3(1.0f));
  for (const Gizmo& g : OnDrawGizmos()) {
    const glm::vec3 tint(g.color);
    const glm::mat4 at = glm::scale(glm::translate(glm::mat4(1.0f), g.from), glm::vec3(g.size));
    switch (g.kind) {
      case Gizmo::Kind::Line: mesh->append(*cube, lineBox(g.from, g.to), tint); break;
      case Gizmo::Kind::Sphere: mesh->append(*sphere, at, tint); break;
      case Gizmo::Kind::Cube: mesh->append(*cube, at, tint); break;
    }
  }
  auto material = std::make_shared<platform::Material>();
  material->name = "gizmos";
  material->unlit = true;
  auto& drawing = object().scene().create(object().name() + " gizmos");
  auto& renderer = drawing.add<platform::MeshRenderer>();
  renderer.mesh = mesh;
  renderer.material = material;
  renderer.castShadows = false;
  drawing_ = drawing;
}

void GizmosWayPointShower::drop() {
  if (drawing_) drawing_->destroy();
  drawing_ = {};
}
