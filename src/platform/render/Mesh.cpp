/*
 * Generates the vertices and indices of basic shapes and merges meshes into compounds. Flat faces
 * come from addQuad(); round bodies are rows of rings, which addGrid() stitches into triangles.
 * Cylinders, spheres and capsules also carry a coarser copy in `distant`, made by calling the same
 * factory with fewer segments, and append() extends both levels together. Triangles wind
 * counter-clockwise seen from outside, or from above for planes and flat ribbons.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace platform {
namespace {
// One quad facing `normal`; u x v must equal the normal so it winds CCW.
void addQuad(Mesh& mesh, glm::vec3 centre, glm::vec3 normal, glm::vec3 u, glm::vec3 v, glm::vec2 uvRepeat) {
  // Indices count from the vertices already present, so a box's second face uses 4 to 7.
  const auto base = static_cast<unsigned>(mesh.vertices.size());
  const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (const glm::vec2 c : corners) {
    // Maps corners from -1..1 to 0..1, then repeats: with uvRepeat (3, 2) the corner (1, 1) gets
    // uv (3, 2).
    const glm::vec2 uv = (c * 0.5f + 0.5f) * uvRepeat;
    mesh.vertices.push_back({centre + c.x * u + c.y * v, normal, uv});
  }
  mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Expects its (columns + 1) * (rows + 1) vertices to be the last ones pushed, row by row from the
// top, and finds the first by counting back from the end. Vertices added in between would shift
// every index.
void addGrid(Mesh& mesh, int columns, int rows) {
  const auto base = static_cast<unsigned>(mesh.vertices.size()) - static_cast<unsigned>((columns + 1) * (rows + 1));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const unsigned a = base + static_cast<unsigned>(r * (columns + 1) + c);
      const unsigned b = a + static_cast<unsigned>(columns + 1);
      mesh.indices.insert(mesh.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  }
}

// Rows of rings from the top pole down; `shift` lifts each row (capsules
// split the sphere at the equator).
std::shared_ptr<Mesh> lathe(float radius, int segments, const std::vector<std::pair<float, float>>& rows) {
  auto mesh = std::make_shared<Mesh>();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const auto [polar, shift] = rows[r];
    // Runs to `segments` inclusive: the last vertex repeats the first position with u = 1 instead
    // of 0, or the texture would run backwards across the closing strip.
    for (int s = 0; s <= segments; ++s) {
      const float azimuth = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
      const glm::vec3 n{std::sin(polar) * std::sin(azimuth), std::cos(polar), std::sin(polar) * std::cos(azimuth)};
      // Dividing by rows.size() - 1 means callers must pass at least two rows.
      const glm::vec2 uv{static_cast<float>(s) / static_cast<float>(segments),
                         static_cast<float>(r) / static_cast<float>(rows.size() - 1)};
      mesh->vertices.push_back({n * radius + glm::vec3(0.0f, shift, 0.0f), n, uv});
    }
  }
  addGrid(*mesh, segments, static_cast<int>(rows.size()) - 1);
  return mesh;
}

// Round shapes get a distant one with half the segments, down to four.
// A ring of n segments strays from the true circle by r (1 - cos(pi / n)).
template <class Make>
void addDistant(Mesh& mesh, float radius, int segments, Make make) {
  // This ends the recursion: `make` calls the factory again, which adds a distant shape of its
  // own, so 16 segments lead to 8, then 4.
  if (segments <= 4) return;
  const int fewer = std::max(4, segments / 2);
  mesh.distant = make(fewer);
  // For radius 1 and 8 segments this is 1 - cos(22.5°), about 0.076.
  mesh.distantError = radius * (1.0f - std::cos(glm::pi<float>() / static_cast<float>(fewer)));
}
}  // namespace

std::shared_ptr<Mesh> Mesh::box(glm::vec3 size) {
  auto mesh = std::make_shared<Mesh>();
  const glm::vec3 h = size * 0.5f;
  const glm::vec3 x{h.x, 0, 0}, y{0, h.y, 0}, z{0, 0, h.z};
  // Here -z x y = +x, the face's normal. Faces share no vertices, 24 in all, so each keeps its own
  // flat normal.
  addQuad(*mesh, x, {1, 0, 0}, -z, y, glm::vec2(1.0f));
  addQuad(*mesh, -x, {-1, 0, 0}, z, y, glm::vec2(1.0f));
  addQuad(*mesh, y, {0, 1, 0}, x, -z, glm::vec2(1.0f));
  addQuad(*mesh, -y, {0, -1, 0}, x, z, glm::vec2(1.0f));
  addQuad(*mesh, z, {0, 0, 1}, x, y, glm::vec2(1.0f));
  addQuad(*mesh, -z, {0, 0, -1}, -x, y, glm::vec2(1.0f));
  return mesh;
}

std::shared_ptr<Mesh> Mesh::plane(glm::vec2 size, glm::vec2 uvRepeat) {
  auto mesh = std::make_shared<Mesh>();
  addQuad(*mesh, glm::vec3(0.0f), {0, 1, 0}, {size.x * 0.5f, 0, 0}, {0, 0, -size.y * 0.5f}, uvRepeat);
  return mesh;
}

std::shared_ptr<Mesh> Mesh::cylinder(float radius, float height, int segments) {
  // Three is the least that encloses any volume, and the clamp also prevents a division by zero
  // below.
  segments = std::max(segments, 3);
  auto mesh = std::make_shared<Mesh>();
  addDistant(*mesh, radius, segments, [&](int fewer) { return cylinder(radius, height, fewer); });
  const float half = height * 0.5f;
  for (int row = 0; row < 2; ++row) {
    for (int s = 0; s <= segments; ++s) {
      const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
      const glm::vec3 n{std::sin(a), 0.0f, std::cos(a)};
      mesh->vertices.push_back({n * radius + glm::vec3(0.0f, row == 0 ? half : -half, 0.0f),
                                n,
                                {static_cast<float>(s) / static_cast<float>(segments), static_cast<float>(row)}});
    }
  }
  // Has to run before the caps are added, because addGrid() counts back from the end of the vertex
  // list.
  addGrid(*mesh, segments, 1);
  // The caps get their own vertices, since their normals point along the axis while those of the
  // side point outwards.
  for (const float side : {1.0f, -1.0f}) {
    const auto centre = static_cast<unsigned>(mesh->vertices.size());
    const glm::vec3 n{0.0f, side, 0.0f};
    mesh->vertices.push_back({n * half, n, {0.5f, 0.5f}});
    for (int s = 0; s < segments; ++s) {
      const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
      const glm::vec2 ring{std::sin(a), std::cos(a)};
      mesh->vertices.push_back({glm::vec3(ring.x * radius, side * half, ring.y * radius), n, ring * 0.5f + 0.5f});
    }
    for (int s = 0; s < segments; ++s) {
      const unsigned a = centre + 1 + static_cast<unsigned>(s);
      // The modulo closes the ring without a repeated vertex: with 8 segments, s = 7 wraps to the
      // first one.
      const unsigned b = centre + 1 + static_cast<unsigned>((s + 1) % segments);
      // The ring runs CCW seen from +y, so the bottom cap flips it.
      if (side > 0) {
        mesh->indices.insert(mesh->indices.end(), {centre, a, b});
      } else {
        mesh->indices.insert(mesh->indices.end(), {centre, b, a});
      }
    }
  }
  return mesh;
}

std::shared_ptr<Mesh> Mesh::sphere(float radius, int segments) {
  segments = std::max(segments, 4);
  // Half as many rings as segments gives equal angular steps both ways: 16 segments make 22.5°
  // around and 22.5° down.
  const int rings = std::max(segments / 2, 2);
  std::vector<std::pair<float, float>> rows;
  for (int r = 0; r <= rings; ++r)
    rows.emplace_back(glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings), 0.0f);
  auto mesh = lathe(radius, segments, rows);
  addDistant(*mesh, radius, segments, [&](int fewer) { return sphere(radius, fewer); });
  return mesh;
}

std::shared_ptr<Mesh> Mesh::capsule(float radius, float height, int segments) {
  segments = std::max(segments, 4);
  const int half = std::max(segments / 4, 1);  // rings per hemisphere
  // Height counts the round ends: height 2 and radius 0.5 shift by 0.5, putting the poles at ±1. A
  // height under twice the radius gives shift 0, hence a plain sphere of that radius.
  const float shift = std::max(height * 0.5f - radius, 0.0f);
  std::vector<std::pair<float, float>> rows;
  for (int r = 0; r <= half; ++r)
    rows.emplace_back(glm::half_pi<float>() * static_cast<float>(r) / static_cast<float>(half), shift);
  // Starts at the equator again, where the upper half ended, but shifted down; the strip between
  // those two rows is the straight side.
  for (int r = 0; r <= half; ++r) {
    rows.emplace_back(glm::half_pi<float>() * (1.0f + static_cast<float>(r) / static_cast<float>(half)), -shift);
  }
  auto mesh = lathe(radius, segments, rows);
  addDistant(*mesh, radius, segments, [&](int fewer) { return capsule(radius, height, fewer); });
  return mesh;
}

std::shared_ptr<Mesh> Mesh::ribbon(const std::vector<glm::vec3>& line, float width, float uvPerUnit) {
  auto mesh = std::make_shared<Mesh>();
  if (line.size() < 2) return mesh;
  // Unit vector to the right of travel, ignoring height: heading +x gives +z. A vertical or
  // zero-length step has no such direction and falls back to +x.
  const auto flatSide = [](glm::vec3 a, glm::vec3 b) {
    const glm::vec3 d = b - a;
    const glm::vec2 flat{d.x, d.z};
    const float length = glm::length(flat);
    return length > 1e-6f ? glm::vec3(-flat.y / length, 0.0f, flat.x / length) : glm::vec3(1.0f, 0.0f, 0.0f);
  };
  float run = 0.0f;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const glm::vec3 before = flatSide(line[i > 0 ? i - 1 : 0], line[i > 0 ? i : 1]);
    const glm::vec3 after = i + 1 < line.size() ? flatSide(line[i], line[i + 1]) : before;
    // Mitred corners keep the full width square to both segments; very sharp
    // turns are capped so the edge does not shoot out.
    glm::vec3 side = before + after;
    const float len = glm::length(side);
    // On a full reversal the two sides cancel out, leaving nothing to normalise, so the next
    // segment's side is used.
    side = len > 1e-6f ? side / len : after;
    // A 90° turn gives a dot product of 0.707 and widens by 1.41; from 120° on, the 0.5 floor
    // holds the factor at 2.
    const float mitre = 1.0f / std::max(glm::dot(side, after), 0.5f);
    const glm::vec3 tangent = i + 1 < line.size() ? line[i + 1] - line[i] : line[i] - line[i - 1];
    glm::vec3 normal = glm::cross(side, tangent);
    normal = glm::length(normal) > 1e-6f ? glm::normalize(normal) : glm::vec3(0, 1, 0);
    // Length along the line, height included, so the texture keeps its scale on slopes: 10 units
    // at uvPerUnit 0.25 reach v = 2.5.
    if (i > 0) run += glm::length(line[i] - line[i - 1]);
    const glm::vec3 offset = side * (width * 0.5f * mitre);
    mesh->vertices.push_back({line[i] - offset, normal, {0.0f, run * uvPerUnit}});
    mesh->vertices.push_back({line[i] + offset, normal, {1.0f, run * uvPerUnit}});
  }
  for (unsigned i = 0; i + 1 < line.size(); ++i) {
    // Point i owns vertices 2i and 2i + 1, one on each edge, so the next pair follows directly.
    const unsigned l = i * 2, r = l + 1, nl = l + 2, nr = l + 3;
    mesh->indices.insert(mesh->indices.end(), {l, r, nr, l, nr, nl});
  }
  return mesh;
}

void Mesh::append(const Mesh& other, const glm::mat4& transform, glm::vec3 tint) {
  // The distant level goes first because it may start as a copy of this mesh; after the append
  // below, that copy would already hold `other` and receive it twice.
  if (distant || other.distant) {
    // One distant level for a compound: this one's (or this) and the other's
    // (or the other). A distant shape shared with another mesh is copied first.
    if (!distant || distant->distant || distant.use_count() > 1) {
      // Rebuilding also drops any coarser level below the distant one, which would otherwise lack
      // the appended part.
      auto coarse = std::make_shared<Mesh>();
      coarse->appendTriangles(distant ? *distant : *this, glm::mat4(1.0f), glm::vec3(1.0f));
      distant = std::move(coarse);
    }
    distant->appendTriangles(other.distant ? *other.distant : other, transform, tint);
    // The longest matrix column is the greatest stretch along an axis: scaling by (1, 3, 2) turns
    // an error of 0.1 into 0.3.
    const float scale = std::sqrt(std::max({glm::dot(transform[0], transform[0]), glm::dot(transform[1], transform[1]),
                                            glm::dot(transform[2], transform[2])}));
    distantError = std::max(distantError, other.distantError * scale);
  }
  appendTriangles(other, transform, tint);
}

void Mesh::shrinkToFit() {
  // Walks the whole chain, as a distant shape may have one of its own.
  for (Mesh* m = this; m; m = m->distant.get()) {
    m->vertices.shrink_to_fit();
    m->indices.shrink_to_fit();
  }
}

void Mesh::appendTriangles(const Mesh& other, const glm::mat4& transform, glm::vec3 tint) {
  const auto base = static_cast<unsigned>(vertices.size());
  // The inverse transpose keeps normals square to the surface under uneven scaling: stretching x
  // by 2 turns (0.707, 0.707, 0) into (0.447, 0.894, 0) once normalised. The transform must be
  // invertible, so no axis may be scaled to zero.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  for (Vertex v : other.vertices) {
    v.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
    v.normal = glm::normalize(normalMatrix * v.normal);
    v.color *= tint;
    vertices.push_back(v);
  }
  // Shifted past the vertices already here: with 24 present, index 5 becomes 29.
  for (unsigned index : other.indices) indices.push_back(base + index);
}

}  // namespace platform
