#pragma once
#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <vector>

#include "platform/render/GpuMesh.h"

namespace platform {

class Material;
class MeshRenderer;
class Shader;
class TextureCache;

// The frame's mesh renderers as instanced draw calls: opaque ones grouped by
// material and mesh into one instance buffer (shared by the shadow pass and
// every camera), transparent ones sorted far to near per camera.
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
  // Sorts the opaque renderers into batches and uploads their instances.
  void build();

  // Depth only, from the light: the opaque renderers that cast shadows.
  void drawCasters(Shader& shader);
  void drawOpaque(Shader& shader, TextureCache& textures);
  void drawTransparent(Shader& shader, TextureCache& textures, glm::vec3 eye);

  const Stats& stats() const { return stats_; }
  void resetStats() { stats_ = {}; }

 private:
  struct Item {
    const GpuMesh::Entry* mesh;
    const Material* material;
    glm::mat4 model;
    bool casts;
  };
  struct Batch {
    const GpuMesh::Entry* mesh;
    const Material* material;
    bool casts;
    int first, count;
  };

  void draw(const Batch& batch, GLuint buffer);
  static void writeInstance(std::vector<float>& out, const Item& item);

  std::vector<Item> opaque_, transparent_;
  std::vector<Batch> batches_;
  std::vector<float> instanceData_;
  GLuint opaqueBuffer_ = 0, transparentBuffer_ = 0;
  Stats stats_;
};

// Sets the surface uniforms of the lit shader for one material.
void applyMaterial(Shader& shader, TextureCache& textures, const Material& material);

}  // namespace platform
