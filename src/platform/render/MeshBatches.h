#pragma once
#include <epoxy/gl.h>

#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "platform/render/GpuMesh.h"

namespace platform {

class Material;
class MeshRenderer;
class Shader;
class TextureCache;

// The frame's mesh renderers as instanced draw calls. Each pass (the sun's
// shadow map, every camera) keeps the renderers whose bounds touch its view,
// groups the opaque ones by material and mesh into one instance buffer, and
// sorts the transparent ones far to near.
class MeshBatches {
 public:
  struct Stats {
    int drawCalls = 0;
    int instances = 0;
    long triangles = 0;
  };

  MeshBatches();
  ~MeshBatches();
  MeshBatches(const MeshBatches&) = delete;
  MeshBatches& operator=(const MeshBatches&) = delete;

  void clear();
  void add(MeshRenderer& renderer, GpuMesh& meshes);
  // Orders the opaque renderers by material and mesh, once per frame.
  void sort();

  // Depth only, from the light: the opaque renderers that cast shadows.
  void drawCasters(Shader& shader, const glm::mat4& lightViewProjection);
  void drawOpaque(Shader& shader, TextureCache& textures, const glm::mat4& viewProjection, glm::vec3 eye);
  void drawTransparent(Shader& shader, TextureCache& textures, const glm::mat4& viewProjection, glm::vec3 eye);

  const Stats& stats() const { return stats_; }
  void resetStats() { stats_ = {}; }

 private:
  struct Item {
    const GpuMesh::Entry* mesh;
    const Material* material;
    glm::mat4 model;
    glm::vec3 centre;  // world bounding sphere
    float radius;
    bool casts;
  };
  struct Batch {
    const GpuMesh::Entry* mesh;
    const Material* material;
    int first, count;
  };
  using Frustum = std::array<glm::vec4, 6>;
  enum class Filter { All, Casters };

  static Frustum frustumOf(const glm::mat4& viewProjection);
  static bool inside(const Frustum& frustum, const Item& item);
  // The visible items of `items`, in their order, as batches in the instance buffer.
  void collect(const std::vector<Item>& items, const Frustum& frustum, Filter filter);
  void draw(Shader* shader, TextureCache* textures);

  std::vector<Item> opaque_, transparent_;
  std::vector<const Item*> visible_;
  std::vector<Batch> batches_;
  std::vector<float> instanceData_;
  GLuint buffer_ = 0;
  Stats stats_;
};

// Sets the surface uniforms of the lit shader for one material.
void applyMaterial(Shader& shader, TextureCache& textures, const Material& material);

}  // namespace platform
