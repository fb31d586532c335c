/*
 * Uploads a mesh to OpenGL the first time it is asked for and returns the stored entry afterwards,
 * keyed by the mesh's address. Entries hold weak references, so they keep no mesh alive; get()
 * replaces a dead entry it meets and collect() sweeps out the others. To draw, take an entry from
 * get(), then let bindInstances() aim its instance attributes at a buffer range. The GL context
 * must be current for all of this, the destructor included.
 */
#include "platform/render/GpuMesh.h"

#include <algorithm>
#include <cstddef>

#include "platform/render/Mesh.h"

namespace platform {
namespace {
void release(GpuMesh::Entry& entry) {
  glDeleteVertexArrays(1, &entry.vao);
  glDeleteBuffers(1, &entry.vertices);
  glDeleteBuffers(1, &entry.indices);
}

void vertexAttribute(GLuint index, GLint size, std::size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Mesh::Vertex), reinterpret_cast<const void*>(offset));
}
}  // namespace

GpuMesh::~GpuMesh() {
  for (auto& [key, entry] : entries_) release(entry);
}

const GpuMesh::Entry* GpuMesh::get(const std::shared_ptr<const Mesh>& mesh) {
  if (!mesh || mesh->indices.empty() || mesh->vertices.empty()) return nullptr;
  auto it = entries_.find(mesh.get());
  // Same address, different mesh: the old one died and memory was reused.
  if (it != entries_.end() && it->second.mesh.lock() != mesh) {
    release(it->second);
    entries_.erase(it);
    it = entries_.end();
  }
  // A known mesh is not uploaded again, so changes made to its vertices after the first call do
  // not reach the GL copy.
  if (it != entries_.end()) return &it->second;

  Entry entry;
  entry.mesh = mesh;
  entry.indexCount = static_cast<GLsizei>(mesh->indices.size());
  glm::vec3 lo(mesh->vertices.front().position), hi(lo);
  for (const Mesh::Vertex& v : mesh->vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  entry.centre = (lo + hi) * 0.5f;
  // Centre of the bounding box, then the farthest vertex: a 2 x 2 x 2 box gets radius sqrt(3),
  // about 1.73.
  for (const Mesh::Vertex& v : mesh->vertices) entry.radius = std::max(entry.radius, glm::distance(v.position, entry.centre));
  glGenVertexArrays(1, &entry.vao);
  glBindVertexArray(entry.vao);
  glGenBuffers(1, &entry.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, entry.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(Mesh::Vertex)),
               mesh->vertices.data(), GL_STATIC_DRAW);
  vertexAttribute(0, 3, offsetof(Mesh::Vertex, position));
  vertexAttribute(1, 3, offsetof(Mesh::Vertex, normal));
  vertexAttribute(2, 2, offsetof(Mesh::Vertex, uv));
  vertexAttribute(3, 3, offsetof(Mesh::Vertex, color));
  // Divisor 1 steps these attributes once per instance instead of per vertex. Their pointers are
  // left to bindInstances().
  for (GLuint i = 0; i < 5; ++i) {
    glEnableVertexAttribArray(kInstanceAttribute + i);
    glVertexAttribDivisor(kInstanceAttribute + i, 1);
  }
  glGenBuffers(1, &entry.indices);
  // The vertex array records this binding, so it must be bound here and unbound only afterwards.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(unsigned)),
               mesh->indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  // Inserting into an unordered_map does not move its elements, so the pointer stays good until
  // this entry is erased.
  return &entries_.emplace(mesh.get(), entry).first->second;
}

void GpuMesh::bindInstances(const Entry& entry, GLuint buffer, GLintptr offset) {
  glBindVertexArray(entry.vao);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  for (GLuint i = 0; i < 5; ++i) {
    // Each attribute is four floats, 16 bytes: the tint starts 64 bytes in and ends at 80, the
    // stride. The call also captures the buffer bound above.
    glVertexAttribPointer(kInstanceAttribute + i, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                          reinterpret_cast<const void*>(offset + static_cast<GLintptr>(i * 4 * sizeof(float))));
  }
}

void GpuMesh::collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.mesh.expired()) {
      release(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform
