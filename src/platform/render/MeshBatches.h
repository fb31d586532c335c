#pragma once
#include <epoxy/gl.h>

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform {

class LitShaders;
class Material;
class Mesh;
class MeshRenderer;
class Shader;
class TextureCache;

// The frame's mesh renderers as a few large draw calls. Each pass (the sun's
// shadow map, every camera) keeps the renderers whose bounds touch its view
// and writes their triangles, moved into the world and tinted, into one
// buffer: one draw per material. Software GL pays dearly for every draw and
// every instance, far less for a vertex, so merging on the CPU beats
// instancing there, and it costs a real GPU little. Each pass keeps its
// buffers across frames and merges again only when what it would draw
// changed (view, visible renderers, their transforms or tints).
class MeshBatches {
 public:
  struct Stats {
    int drawCalls = 0;
    int objects = 0;
    long triangles = 0;
  };

  // Where a pass looks from: `viewer` is the eye (x, y, z, 1), or for an
  // orthographic view the direction towards the viewer (x, y, z, 0).
  // `pixelsPerUnit` is how many pixels a world unit covers at unit distance
  // (orthographic: anywhere); it picks a mesh's distant shape.
  struct View {
    glm::mat4 viewProjection;
    glm::vec4 viewer;
    float pixelsPerUnit;
  };

  MeshBatches();
  ~MeshBatches();
  MeshBatches(const MeshBatches&) = delete;
  MeshBatches& operator=(const MeshBatches&) = delete;

  void clear();
  void add(MeshRenderer& renderer);
  // Drops the bounds of meshes no longer alive, and what the passes merged.
  void forgetDeadMeshes();

  // Triangles facing away are dropped while merging, before the driver
  // spends anything on them.
  // Depth only, from the light: the back faces of the opaque renderers that
  // cast shadows (a ground facing the sun casts nothing, a lit face does
  // not shadow itself).
  // Merges them; false when they are just what the last frame drew, so a
  // shadow map still holding them need not be drawn again.
  bool prepareCasters(const View& light);
  void drawCasters();
  // Opaque ones near to far (so hidden pixels are rejected before shading),
  // grouped by material.
  void drawOpaque(LitShaders& shaders, TextureCache& textures, const View& view);
  // Transparent ones far to near.
  void drawTransparent(LitShaders& shaders, TextureCache& textures, const View& view);

  const Stats& stats() const { return stats_; }
  // Whether a renderer added since the last clear has a material with maps.
  bool mapped() const { return mapped_; }
  void resetStats() { stats_ = {}; }

 private:
  using Frustum = std::array<glm::vec4, 6>;
  enum class Format { Lit, DepthOnly };
  struct Item {
    const Mesh* mesh;  // kept alive by its renderer for the frame
    const Material* material;
    glm::mat4 model;
    glm::vec3 centre;  // world bounding sphere
    float radius;
    float stretch;  // the model's largest scale
    bool casts;
    float distance;  // along the pass's view, for sorting
  };
  struct Batch {
    const Material* material;
    std::size_t firstIndex, indexCount;
  };
  // What a pass merged from: when equal to last frame's, its buffers still hold the merge.
  struct Source {
    const Mesh* mesh;
    const Material* material;
    glm::mat4 model;
    glm::vec4 tint;
    bool operator==(const Source&) const = default;
  };
  struct Pass {
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    Format format = Format::Lit;
    glm::mat4 viewProjection{0.0f};
    glm::vec4 viewer{0.0f};
    std::vector<Source> sources;
    std::vector<Batch> batches;
    int objects = 0;
    long triangles = 0;
  };
  struct Bounds {
    std::weak_ptr<const Mesh> mesh;
    glm::vec3 centre;
    float radius;
  };

  static Frustum frustumOf(const glm::mat4& viewProjection);
  static bool inside(const Frustum& frustum, const Item& item);
  const Bounds& boundsOf(const std::shared_ptr<const Mesh>& mesh);
  // The frame's next pass, with its buffers from the same pass last frame.
  Pass& nextPass(Format format);
  // Writes the visible items (casters only for depth) and uploads them,
  // unless the pass already holds exactly that (then it returns false).
  bool build(std::vector<Item>& items, const View& view, Pass& pass);
  // The item's mesh, or the coarsest distant shape of it that strays by under a pixel in this view.
  static const Mesh& detail(const Item& item, const View& view);
  void append(const Item& item, const Mesh& mesh, const View& view, Format format);
  void sortByDistance(std::vector<Item>& items, glm::vec4 viewer, bool nearFirst);
  void draw(LitShaders* shaders, TextureCache* textures, const Pass& pass);

  std::vector<Item> opaque_, transparent_;
  std::unordered_map<const Mesh*, Bounds> bounds_;
  std::vector<std::unique_ptr<Pass>> passes_;
  std::size_t passesUsed_ = 0;
  Pass* casters_ = nullptr;      // this frame's, once prepared
  std::vector<Source> sources_;  // this pass's, while checking it against the last
  std::vector<float> vertexData_;
  std::vector<unsigned> indexData_;
  std::vector<glm::vec3> world_;  // one mesh's vertices in the world, while it is appended
  std::vector<int> remap_;        // its vertex -> merged vertex, -1 until written
  Stats stats_;
  bool mapped_ = false;
};

// The program and texture the last material of a run of draws left bound.
struct MaterialState {
  const Shader* shader = nullptr;
  GLuint texture = 0;
};

// Picks the lit shader for one material (matte or glossy, textured or not,
// with maps or not), binds its textures and sets its surface uniforms; returns the shader, in use. What
// `state` says is bound already is not bound again.
Shader& applyMaterial(LitShaders& shaders, TextureCache& textures, const Material& material, MaterialState& state);

}  // namespace platform
