#pragma once
#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>

namespace platform {

class Mesh;

// The GL copies of meshes, made on first draw and dropped once the mesh is
// gone. Each vertex array also carries the per-instance attributes
// (model matrix, tint), pointed at the shared instance buffer per batch.
class GpuMesh {
 public:
  struct Entry {
    std::weak_ptr<const Mesh> mesh;
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
    glm::vec3 centre{0.0f};  // bounding sphere in mesh space, for culling
    float radius = 0.0f;
  };

  static constexpr GLuint kInstanceAttribute = 4;  // 4..7 model columns, 8 tint
  static constexpr GLsizei kInstanceStride = 20 * sizeof(float);

  GpuMesh() = default;
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;
  ~GpuMesh();

  // Null for an empty mesh.
  const Entry* get(const std::shared_ptr<const Mesh>& mesh);
  // Points the instance attributes of `entry` at `offset` bytes into `buffer`.
  static void bindInstances(const Entry& entry, GLuint buffer, GLintptr offset);
  // Drops the copies of meshes no longer alive.
  void collect();

 private:
  std::unordered_map<const Mesh*, Entry> entries_;
};

}  // namespace platform
