/*
 * Builds a bridge as one drawn mesh of slab, side walls, rails and posts, with simpler collision
 * shapes beside it. profile() gives four points along the deck, and each neighbouring pair becomes
 * a strip with two walls, so the slopes and the level part share the same code. Everything is laid
 * out around the origin, and the pose is applied to the finished object.
 */
#include "scenes/Bridge.h"

#include <algorithm>
#include <memory>

#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"
#include "scenes/Models.h"

namespace {
constexpr float kRamp = 5.0f;  // metres of slope at each end
constexpr float kRailHeight = 1.0f;
constexpr float kPostSpacing = 2.5f;
constexpr glm::vec3 kSlab{0.52f, 0.50f, 0.47f};
constexpr glm::vec3 kRail{0.82f, 0.80f, 0.74f};

// The deck's top, front end (-Z) to back, as the bus drives it.
std::vector<glm::vec2> profile(float length, float height) {
  // A 20 m deck gives points at -10, -5, 5 and 10: two slopes and 10 m of level road.
  const float end = length * 0.5f, ramp = std::min(kRamp, end);
  return {{-end, 0.0f}, {-end + ramp, height}, {end - ramp, height}, {end, 0.0f}};
}
}  // namespace

platform::SceneObject& Bridge::build(const std::string& name, platform::SceneObject* parent, const Level::Area& deck) {
  using platform::SceneObject;
  const float half = deck.size.x * 0.5f;
  const std::vector<glm::vec2> top = profile(deck.size.z, deck.size.y);

  auto mesh = std::make_shared<platform::Mesh>();
  std::vector<glm::vec3> solid;  // the collider's triangles
  for (std::size_t i = 0; i + 1 < top.size(); ++i) {
    const glm::vec2 a = top[i], b = top[i + 1];
    // The strip's direction turned a quarter: rising 1 m over 5 m gives (0, 5, -1) before
    // normalising, tilted towards the foot of the slope.
    const glm::vec3 up = glm::normalize(glm::vec3(0.0f, b.x - a.x, -(b.y - a.y)));
    // Taken before the pushes, as indices count from the start of the whole mesh. Strips share no
    // vertices, so each keeps its own flat normal.
    const auto base = static_cast<unsigned>(mesh->vertices.size());
    // The surface, then each side face down to the ground.
    for (const glm::vec3& p : {glm::vec3(-half, a.y, a.x), glm::vec3(half, a.y, a.x), glm::vec3(half, b.y, b.x),
                               glm::vec3(-half, b.y, b.x)}) {
      mesh->vertices.push_back({p, up, {p.x / 4.0f, p.z / 4.0f}, kSlab});
    }
    // This order winds counter-clockwise seen from above, so the face points up.
    mesh->indices.insert(mesh->indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    // Only the driven surface goes into the mesh collider; the walls are just drawn.
    solid.insert(solid.end(),
                 {mesh->vertices[base].position, mesh->vertices[base + 2].position, mesh->vertices[base + 1].position,
                  mesh->vertices[base].position, mesh->vertices[base + 3].position, mesh->vertices[base + 2].position});
    for (const float side : {-1.0f, 1.0f}) {
      const auto s = static_cast<unsigned>(mesh->vertices.size());
      const glm::vec3 out{side, 0.0f, 0.0f};
      for (const glm::vec3& p : {glm::vec3(side * half, 0.0f, a.x), glm::vec3(side * half, a.y, a.x),
                                 glm::vec3(side * half, b.y, b.x), glm::vec3(side * half, 0.0f, b.x)}) {
        mesh->vertices.push_back({p, out, {p.z / 4.0f, p.y}, kSlab * 0.8f});
      }
      // Mirroring the corners across X reverses their winding, so the left wall swaps indices to
      // keep facing outwards.
      if (side > 0.0f) {
        mesh->indices.insert(mesh->indices.end(), {s, s + 1, s + 2, s, s + 2, s + 3});
      } else {
        mesh->indices.insert(mesh->indices.end(), {s, s + 2, s + 1, s, s + 3, s + 2});
      }
    }
  }
  // Rails along the level part of the deck, on posts.
  const float level = top[2].x - top[1].x;
  const float railY = deck.size.y + kRailHeight;
  for (const float side : {-1.0f, 1.0f}) {
    const float x = side * (half - 0.15f);
    Models::addBox(*mesh, {x, railY - 0.05f, 0.0f}, {0.2f, 0.14f, level}, kRail);
    Models::addBox(*mesh, {x, railY - 0.5f, 0.0f}, {0.12f, 0.1f, level}, kRail);
    // The 0.01 keeps the last post when rounding pushes z slightly past the end; 10 m of level
    // deck gives five posts a side.
    for (float z = top[1].x; z <= top[2].x + 0.01f; z += kPostSpacing) {
      Models::addBox(*mesh, {x, deck.size.y + kRailHeight * 0.5f, z}, {0.16f, kRailHeight, 0.16f}, kRail);
    }
  }

  SceneObject& bridge = Models::meshObject(name, parent, mesh, Models::paint());
  bridge.transform().setPosition(deck.pose.position);
  bridge.transform().setRotation(platform::fromHeading(deck.pose.heading));
  auto& surface = bridge.add<platform::Collider>();
  surface.shape = platform::Collider::Shape::Mesh;
  surface.meshVertices = std::move(solid);
  for (const float side : {-1.0f, 1.0f}) {
    // Each side collides as one box over the level part, not post by post; as children of the
    // bridge the boxes follow its pose.
    SceneObject& rail = SceneObject::create(name + (side < 0.0f ? "RailLeft" : "RailRight"), &bridge);
    rail.transform().setLocalPosition({side * (half - 0.15f), deck.size.y + kRailHeight * 0.5f, 0.0f});
    rail.add<platform::Collider>().size = {0.3f, kRailHeight, level};
  }
  return bridge;
}
