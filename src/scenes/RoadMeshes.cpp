/*
 * Builds kerb and paving meshes along a centre line of points, with y as height. Both public
 * methods copy the line, flatten the copy to one height and let Mesh::ribbon make the flat part. A
 * kerb then gets two upright strips appended to the same mesh, along edges found by shifting the
 * line half the width each way. Paving instead has its texture coordinates rewritten from ground
 * position.
 */
#include "scenes/RoadMeshes.h"

#include <algorithm>

using platform::Mesh;

namespace {
// A vertical face along `line` from `bottom` to `top`, facing `side` (+1
// right of the line's direction, -1 left).
void face(Mesh& mesh, const std::vector<glm::vec3>& line, float bottom, float top, float side) {
  // Distance walked so far, so u grows with length and not with point count: a point 8 units along
  // gets u = 2.
  float run = 0.0f;
  const auto first = static_cast<unsigned>(mesh.vertices.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    // Direction runs from the previous point to the next, or to the one neighbour at an end, so
    // the shading turns gradually through a bend. A single point has no direction, which is why
    // kerb() returns before calling this for fewer than two points.
    const glm::vec3 along = glm::normalize(line[std::min(i + 1, line.size() - 1)] - line[i > 0 ? i - 1 : 0]);
    const glm::vec3 normal = glm::vec3(-along.z, 0.0f, along.x) * side;
    if (i > 0) run += glm::distance(line[i], line[i - 1]);
    mesh.vertices.push_back({{line[i].x, bottom, line[i].z}, normal, {run * 0.25f, 0.0f}});
    mesh.vertices.push_back({{line[i].x, top, line[i].z}, normal, {run * 0.25f, 0.2f}});
  }
  for (unsigned i = 0; i + 1 < line.size(); ++i) {
    // Points add vertices in bottom, top pairs: with first = 0 and i = 1 the quad is b 2, t 3, nb
    // 4, nt 5. Counting from `first` keeps the ribbon's own vertices out of it.
    const unsigned b = first + i * 2, t = b + 1, nb = b + 2, nt = b + 3;
    // Wound to face out on the side the normal points.
    if (side > 0.0f) {
      mesh.indices.insert(mesh.indices.end(), {b, nt, t, b, nb, nt});
    } else {
      mesh.indices.insert(mesh.indices.end(), {b, t, nt, b, nt, nb});
    }
  }
}

// Shifts each point sideways by `side`, positive to the right. At a corner the two unit directions
// are summed, so the shift follows the bisector: coming along -z and leaving along +x moves the
// point towards (0.7, 0, 0.7). If they cancel, or there is just one point, -z stands in, as a zero
// vector cannot be normalised.
std::vector<glm::vec3> offset(const std::vector<glm::vec3>& line, float side) {
  std::vector<glm::vec3> out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    glm::vec3 along{0.0f};
    if (i > 0) along += glm::normalize(line[i] - line[i - 1]);
    if (i + 1 < line.size()) along += glm::normalize(line[i + 1] - line[i]);
    along = glm::length(along) > 1e-4f ? glm::normalize(along) : glm::vec3(0.0f, 0.0f, -1.0f);
    out.push_back(line[i] + glm::vec3(-along.z, 0.0f, along.x) * side);
  }
  return out;
}
}  // namespace

std::shared_ptr<Mesh> RoadMeshes::kerb(const std::vector<glm::vec3>& line, float width, float height) {
  std::vector<glm::vec3> top = line;
  for (glm::vec3& p : top) p.y = height;
  auto mesh = Mesh::ribbon(top, width, 1.0f / 4.0f);
  if (line.size() < 2) return mesh;
  face(*mesh, offset(line, -width * 0.5f), 0.0f, height, -1.0f);
  face(*mesh, offset(line, width * 0.5f), 0.0f, height, 1.0f);
  return mesh;
}

std::shared_ptr<Mesh> RoadMeshes::paving(const std::vector<glm::vec3>& line, float width, float y, glm::vec2 uvAt,
                                         glm::vec2 uvPerUnit) {
  std::vector<glm::vec3> raised = line;
  for (glm::vec3& p : raised) p.y = y;
  auto mesh = Mesh::ribbon(raised, width, 0.0f);
  // Two strips that cover the same ground point get the same uv there: with uvAt 0 and uvPerUnit
  // 0.25, (8, -4) gives (2, -1) in both.
  for (Mesh::Vertex& v : mesh->vertices) v.uv = uvAt + glm::vec2(v.position.x, v.position.z) * uvPerUnit;
  return mesh;
}
