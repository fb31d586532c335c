/*
 * Merges the frame's meshes into world-space triangle buffers on the CPU and draws one batch for
 * each run of equal material. add() fills an opaque and a transparent list; each pass culls its
 * list, picks a level of detail and compares the outcome with what its buffers hold, merging and
 * uploading only on a difference. Passes are handed out by order of call, so buffers are reused
 * only while frames ask for their passes in the same order. clear() starts that order over. The
 * scratch arrays are shared by the passes and hold one merge at a time.
 */
#include "platform/render/MeshBatches.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/core/SceneObject.h"
#include "platform/render/GlCounters.h"
#include "platform/render/LitShaders.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/TextureCache.h"

namespace platform {
namespace {
// Must match both the layout set in nextPass and what append writes: 3 + 3 + 2 + 4 = 12 floats, 48
// bytes a vertex.
constexpr int kLitFloats = 12;  // position, normal, uv, colour
constexpr int kDepthFloats = 3;
constexpr float kDistantPixels = 1.0f;  // how far a distant shape may stray on screen

// Stride and offset count floats and become bytes here. GL records the buffer bound to
// GL_ARRAY_BUFFER in the bound vertex array, so both must be bound before the call.
void attribute(GLuint index, GLint size, int stride, int offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride * static_cast<int>(sizeof(float)),
                        reinterpret_cast<const void*>(static_cast<std::size_t>(offset) * sizeof(float)));
}
}  // namespace

MeshBatches::MeshBatches() = default;

// Deletes GL objects, so the context must still be current here.
MeshBatches::~MeshBatches() {
  for (const auto& pass : passes_) {
    glDeleteVertexArrays(1, &pass->vao);
    glDeleteBuffers(1, &pass->vertexBuffer);
    glDeleteBuffers(1, &pass->indexBuffer);
  }
}

// Passes and bounds are kept, so the next frame can reuse them. The counts in stats_ also run on,
// until resetStats.
void MeshBatches::clear() {
  opaque_.clear();
  transparent_.clear();
  passesUsed_ = 0;
  casters_ = nullptr;
  mapped_ = false;
}

// The n-th call since clear() gets the n-th pass. Each Pass sits behind a pointer of its own, so
// casters_ stays valid while passes_ grows.
MeshBatches::Pass& MeshBatches::nextPass(Format format) {
  if (passesUsed_ == passes_.size()) passes_.push_back(std::make_unique<Pass>());
  Pass& pass = *passes_[passesUsed_++];
  // With the format unchanged the sources survive, which is what lets build() skip a merge.
  if (pass.vao && pass.format == format) return pass;
  if (!pass.vao) {
    glGenBuffers(1, &pass.vertexBuffer);
    glGenBuffers(1, &pass.indexBuffer);
    glGenVertexArrays(1, &pass.vao);
  }
  pass.format = format;
  pass.sources.clear();  // the layout changes, so nothing held is of use
  pass.batches.clear();
  counted::glBindVertexArray(pass.vao);
  glBindBuffer(GL_ARRAY_BUFFER, pass.vertexBuffer);
  // This binding is stored in the vertex array, so binding that array alone brings the indices
  // back in build() and draw().
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, pass.indexBuffer);
  // A pass that was Lit has attributes 1 to 3 enabled; left on, they would read depth data with
  // the 12-float stride.
  for (GLuint i = 0; i < 4; ++i) glDisableVertexAttribArray(i);
  if (format == Format::Lit) {
    attribute(0, 3, kLitFloats, 0);
    attribute(1, 3, kLitFloats, 3);
    attribute(2, 2, kLitFloats, 6);
    attribute(3, 4, kLitFloats, 8);
  } else {
    attribute(0, 3, kDepthFloats, 0);
  }
  counted::glBindVertexArray(0);
  return pass;
}

// Bounding sphere in mesh units, worked out once while the mesh lives, so its vertices should be
// final before the first add(). The mesh must have vertices; add() checks that.
const MeshBatches::Bounds& MeshBatches::boundsOf(const std::shared_ptr<const Mesh>& mesh) {
  auto it = bounds_.find(mesh.get());
  // Same address, another mesh: the old one died and its memory was reused.
  if (it != bounds_.end() && it->second.mesh.lock() == mesh) return it->second;
  glm::vec3 lo(mesh->vertices.front().position), hi(lo);
  for (const Mesh::Vertex& v : mesh->vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  Bounds bounds{mesh, (lo + hi) * 0.5f, 0.0f};
  // The farthest vertex gives a tighter sphere than the box's half diagonal: 1 instead of 1.73 for
  // a ball of radius 1.
  for (const Mesh::Vertex& v : mesh->vertices)
    bounds.radius = std::max(bounds.radius, glm::distance(v.position, bounds.centre));
  return bounds_.insert_or_assign(mesh.get(), bounds).first->second;
}

void MeshBatches::forgetDeadMeshes() {
  // boundsOf replaces a dead entry only when its address comes up again; the others would pile up.
  std::erase_if(bounds_, [](const auto& entry) { return entry.second.mesh.expired(); });
  // A new mesh may now sit at a dead one's address: merge every pass afresh.
  for (const auto& pass : passes_) pass->sources.clear();
}

// The item holds raw pointers and a copy of the transform: mesh and material must outlive the
// frame's draws, and a later move shows only after the next add().
void MeshBatches::add(MeshRenderer& renderer) {
  if (!renderer.material || !renderer.mesh || renderer.mesh->vertices.empty() || renderer.mesh->indices.empty()) return;
  const Bounds& bounds = boundsOf(renderer.mesh);
  const glm::mat4 model = renderer.transform().localToWorld();
  // Length of the longest axis column. A model scaled by (1, 3, 2) has stretch 3, so a sphere of
  // radius 0.5 becomes 1.5.
  const float stretch = std::sqrt(
      std::max({glm::dot(glm::vec3(model[0]), glm::vec3(model[0])), glm::dot(glm::vec3(model[1]), glm::vec3(model[1])),
                glm::dot(glm::vec3(model[2]), glm::vec3(model[2]))}));
  Item item{renderer.mesh.get(),
            renderer.material.get(),
            model,
            glm::vec3(model * glm::vec4(bounds.centre, 1.0f)),
            bounds.radius * stretch,
            stretch,
            renderer.castShadows,
            0.0f};
  mapped_ = mapped_ || renderer.material->hasMaps();
  (renderer.material->transparent ? transparent_ : opaque_).push_back(item);
}

MeshBatches::Frustum MeshBatches::frustumOf(const glm::mat4& m) {
  // Planes from the rows of the matrix; a point is inside when all six are >= 0.
  const glm::vec4 row[4] = {{m[0][0], m[1][0], m[2][0], m[3][0]},
                            {m[0][1], m[1][1], m[2][1], m[3][1]},
                            {m[0][2], m[1][2], m[2][2], m[3][2]},
                            {m[0][3], m[1][3], m[2][3], m[3][3]}};
  // In clip space a visible point has -w <= x <= w: x + w >= 0 is row 3 plus row 0, w - x >= 0 is
  // row 3 minus row 0, and likewise for y and z.
  Frustum planes{row[3] + row[0], row[3] - row[0], row[3] + row[1], row[3] - row[1], row[3] + row[2], row[3] - row[2]};
  // With unit normals a plane's value is a distance in world units, which inside() can compare
  // with a radius.
  for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
  return planes;
}

bool MeshBatches::inside(const Frustum& frustum, const Item& item) {
  for (const glm::vec4& p : frustum) {
    if (glm::dot(glm::vec3(p), item.centre) + p.w < -item.radius) return false;
  }
  return true;
}

const Mesh& MeshBatches::detail(const Item& item, const View& view) {
  float pixels = view.pixelsPerUnit * item.stretch;
  if (view.viewer.w != 0.0f) {
    // With the eye inside the sphere the distance would be zero or negative; the floor makes the
    // error count a thousandfold, which favours the full mesh.
    pixels /= std::max(glm::distance(item.centre, glm::vec3(view.viewer)) - item.radius, 1e-3f);
  }
  const Mesh* mesh = item.mesh;
  while (mesh->distant && mesh->distantError * pixels < kDistantPixels) mesh = mesh->distant.get();
  return *mesh;
}

// All positions are moved first, as the facing test needs whole triangles. Vertices are then
// written on first use, so corners shared within the mesh are stored once.
void MeshBatches::append(const Item& item, const Mesh& mesh, const View& view, Format format) {
  const glm::mat3 turn(item.model);
  const glm::vec3 move(item.model[3]);
  world_.resize(mesh.vertices.size());
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) world_[i] = turn * mesh.vertices[i].position + move;
  remap_.assign(mesh.vertices.size(), -1);

  // Normals by the inverse transpose, so stretched boxes keep square faces.
  const glm::mat3 normals = glm::transpose(glm::inverse(turn));
  const glm::vec4 tint = item.material->color;
  const std::size_t stride = format == Format::Lit ? kLitFloats : kDepthFloats;
  const std::size_t start = vertexData_.size();
  vertexData_.resize(start + mesh.vertices.size() * stride);  // room for all; trimmed below
  // Points into vertexData_, which must not be resized before the trim at the end.
  float* out = vertexData_.data() + start;
  // Indices count from the start of the merged buffer: after 2400 floats of Lit data this mesh
  // begins at vertex 2400 / 12 = 200.
  unsigned next = static_cast<unsigned>(start / stride);
  const auto emit = [&](unsigned index) {
    int& slot = remap_[index];
    if (slot < 0) {
      slot = static_cast<int>(next++);
      const glm::vec3& p = world_[index];
      *out++ = p.x;
      *out++ = p.y;
      *out++ = p.z;
      if (format == Format::Lit) {
        const Mesh::Vertex& v = mesh.vertices[index];
        const glm::vec3 n = normals * v.normal;
        // The rest of the layout after the position, in attribute order; alpha comes from the
        // material alone.
        const float values[9] = {
            n.x, n.y, n.z, v.uv.x, v.uv.y, v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, tint.a};
        out = std::copy(std::begin(values), std::end(values), out);
      }
    }
    indexData_.push_back(static_cast<unsigned>(slot));
  };
  // Front faces for a camera, back faces for the light; only the vertices
  // of kept triangles are written, so the driver shades no others.
  const float keep = format == Format::Lit ? 1.0f : -1.0f;
  // With w = 1 the test below uses the vector from the corner to the eye; with w = 0 the corner
  // drops out and the fixed direction remains.
  const glm::vec3 towards(view.viewer);
  const std::size_t before = indexData_.size();
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const unsigned a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
    // Keeps the reads of world_ and remap_ in range when an index names no vertex.
    if (a >= world_.size() || b >= world_.size() || c >= world_.size()) continue;
    const glm::vec3& pa = world_[a];
    const glm::vec3 face = glm::cross(world_[b] - pa, world_[c] - pa);
    // Zero is dropped in both formats, so edge-on and zero-area triangles go as well.
    if (glm::dot(face, towards - pa * view.viewer.w) * keep <= 0.0f) continue;
    emit(a);
    emit(b);
    emit(c);
  }
  // The next mesh takes its first vertex number from this size, so the unused room has to go.
  vertexData_.resize(static_cast<std::size_t>(out - vertexData_.data()));
  ++stats_.objects;
  stats_.triangles += static_cast<long>((indexData_.size() - before) / 3);
}

// Lists the wanted sources first, which touches no vertex, and merges only if the list differs
// from the last one. Order counts in that comparison.
bool MeshBatches::build(std::vector<Item>& items, const View& view, Pass& pass) {
  const Frustum frustum = frustumOf(view.viewProjection);
  // Asked once for the list and again for the merge; both rounds must agree, since `source` below
  // steps through the list alongside the items.
  const auto wanted = [&](const Item& item) {
    return (pass.format == Format::Lit || item.casts) && inside(frustum, item);
  };
  sources_.clear();
  for (const Item& item : items) {
    // The colour is copied because it is written into the vertices. The material's other settings
    // are read at draw time and need no new merge.
    if (wanted(item)) sources_.push_back({&detail(item, view), item.material, item.model, item.material->color});
  }
  // The viewer decides which triangles face away, so it is compared too. pixelsPerUnit shows up
  // through the mesh that detail() chose.
  if (!pass.sources.empty() && pass.viewProjection == view.viewProjection && pass.viewer == view.viewer &&
      pass.sources == sources_) {
    stats_.objects += pass.objects;
    stats_.triangles += pass.triangles;
    return false;
  }
  std::swap(pass.sources, sources_);
  pass.viewProjection = view.viewProjection;
  pass.viewer = view.viewer;
  pass.batches.clear();
  vertexData_.clear();
  indexData_.clear();
  const int objectsBefore = stats_.objects;
  const long trianglesBefore = stats_.triangles;
  std::size_t source = 0;
  for (const Item& item : items) {
    if (!wanted(item)) continue;
    const std::size_t first = indexData_.size();
    append(item, *pass.sources[source++].mesh, view, pass.format);
    // An item whose triangles all face away starts no batch, so no empty draw is issued.
    if (indexData_.size() == first) continue;
    // Depth needs no material, so every caster goes in one draw.
    if (!pass.batches.empty() && (pass.format == Format::DepthOnly || pass.batches.back().material == item.material)) {
      // Indices lie back to back, so the last batch simply grows. Materials in the order A, A, B
      // give two batches; A, B, A gives three.
      pass.batches.back().indexCount += indexData_.size() - first;
    } else {
      pass.batches.push_back({item.material, first, indexData_.size() - first});
    }
  }
  // Kept so that a reused pass can add the same counts again.
  pass.objects = stats_.objects - objectsBefore;
  pass.triangles = stats_.triangles - trianglesBefore;
  // Without indices there are no batches either, so draw() returns before it would read the old
  // buffers.
  if (indexData_.empty()) return true;
  glBindBuffer(GL_ARRAY_BUFFER, pass.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexData_.size() * sizeof(float)), vertexData_.data(),
               GL_DYNAMIC_DRAW);
  // The element buffer is reached through this array; without it the indices would go to whichever
  // array was bound last.
  counted::glBindVertexArray(pass.vao);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexData_.size() * sizeof(unsigned)),
               indexData_.data(), GL_DYNAMIC_DRAW);
  return true;
}

// Null shaders mean a depth pass: the caller's program stays in use and textures is not touched.
void MeshBatches::draw(LitShaders* shaders, TextureCache* textures, const Pass& pass) {
  if (pass.batches.empty()) return;
  counted::glBindVertexArray(pass.vao);
  MaterialState state;
  for (const Batch& batch : pass.batches) {
    if (shaders) applyMaterial(*shaders, *textures, *batch.material, state);
    counted::glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(batch.firstIndex * sizeof(unsigned)));
    ++stats_.drawCalls;
  }
}

// Near first groups by material address, then by distance, so build() gets one run per material.
// Far first ignores materials, since blending depends on the order.
void MeshBatches::sortByDistance(std::vector<Item>& items, glm::vec4 viewer, bool nearFirst) {
  for (Item& item : items) {
    // Perspective: squared distance from the eye; orthographic: depth along the view.
    item.distance = viewer.w != 0.0f ? glm::dot(item.centre - glm::vec3(viewer), item.centre - glm::vec3(viewer))
                                     : -glm::dot(item.centre, glm::vec3(viewer));
  }
  std::sort(items.begin(), items.end(), [nearFirst](const Item& a, const Item& b) {
    if (!nearFirst) return a.distance > b.distance;
    return a.material != b.material ? a.material < b.material : a.distance < b.distance;
  });
}

// Depth needs no sorting. Call this before drawOpaque, whose sort follows the camera and could
// change the order, forcing a merge for an unchanged light.
bool MeshBatches::prepareCasters(const View& light) {
  casters_ = &nextPass(Format::DepthOnly);
  return build(opaque_, light, *casters_);
}

void MeshBatches::drawCasters() {
  if (casters_) draw(nullptr, nullptr, *casters_);
}

void MeshBatches::drawOpaque(LitShaders& shaders, TextureCache& textures, const View& view) {
  sortByDistance(opaque_, view.viewer, true);
  Pass& pass = nextPass(Format::Lit);
  build(opaque_, view, pass);
  draw(&shaders, &textures, pass);
}

// An empty list takes no pass, so passes asked for later move up by one and may have to merge
// afresh.
void MeshBatches::drawTransparent(LitShaders& shaders, TextureCache& textures, const View& view) {
  if (transparent_.empty()) return;
  sortByDistance(transparent_, view.viewer, false);
  Pass& pass = nextPass(Format::Lit);
  build(transparent_, view, pass);
  draw(&shaders, &textures, pass);
}

Shader& applyMaterial(LitShaders& shaders, TextureCache& textures, const Material& material, MaterialState& state) {
  using Kind = LitShaders::Kind;
  glActiveTexture(GL_TEXTURE0);  // the shadow map stays on unit 1, even while a texture uploads
  const GLuint picture = textures.get(material.texture, true);
  const bool mapped = material.hasMaps();
  // Roughness 0.995 without metal still counts as matte; 0.5 is glossy.
  const bool glossy = mapped || material.roughness < 0.99f || material.metallic > 0.0f;
  const Kind wanted = mapped   ? Kind::GlossyMapped
                      : glossy ? (picture ? Kind::GlossyTextured : Kind::Glossy)
                               : (picture ? Kind::Textured : Kind::Plain);
  // The steps below go by the resolved kind, so a material that fell back gets only the textures
  // and uniforms its program uses.
  const Kind kind = shaders.resolve(wanted);
  Shader& shader = shaders.get(kind);
  if (state.shader != &shader) shader.use();
  state.shader = &shader;
  if (LitShaders::textured(kind)) {
    const GLuint texture = picture ? picture : shaders.white();
    if (state.texture != texture) counted::glBindTexture(GL_TEXTURE_2D, texture);
    state.texture = texture;
    shader.set("uTexScale", material.textureScale);
    shader.set("uTexOffset", material.textureOffset);
    shader.set("uWorldProjected", !material.worldProjected ? 0.0f : material.plainTops ? 2.0f : 1.0f);
  }
  if (kind == Kind::GlossyMapped) {
    // Bound for every mapped material, as `state` follows unit 0 only.
    const auto bind = [&](int unit, const std::shared_ptr<const Sprite>& map, GLuint fallback) {
      glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
      const GLuint texture = textures.get(map, true);
      counted::glBindTexture(GL_TEXTURE_2D, texture ? texture : fallback);
    };
    bind(LitShaders::kNormalUnit, material.normalMap, shaders.flatNormal());
    bind(LitShaders::kOcclusionUnit, material.occlusionMap, shaders.white());
    bind(LitShaders::kMetalRoughUnit, material.metallicRoughnessMap, shaders.white());
    glActiveTexture(GL_TEXTURE0);
  }
  if (kind != Kind::Plain && kind != Kind::Textured) {
    shader.set("uMetallic", material.metallic);
    shader.set("uRoughness", material.roughness);
  }
  // Uniforms stay with the program, so each material sets them: otherwise a lamp would leave its
  // glow on the wall drawn next.
  shader.set("uUnlit", material.unlit ? 1.0f : 0.0f);
  shader.set("uEmission", material.emission);
  return shader;
}

}  // namespace platform
