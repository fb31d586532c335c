#include "platform/render/MeshBatches.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/TextureCache.h"

namespace platform {
namespace {
constexpr int kLitFloats = 12;  // position, normal, uv, colour
constexpr int kDepthFloats = 3;

void attribute(GLuint index, GLint size, int stride, int offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride * static_cast<int>(sizeof(float)),
                        reinterpret_cast<const void*>(static_cast<std::size_t>(offset) * sizeof(float)));
}
}  // namespace

MeshBatches::MeshBatches() {
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glGenVertexArrays(1, &litVao_);
  glBindVertexArray(litVao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  attribute(0, 3, kLitFloats, 0);
  attribute(1, 3, kLitFloats, 3);
  attribute(2, 2, kLitFloats, 6);
  attribute(3, 4, kLitFloats, 8);
  glGenVertexArrays(1, &depthVao_);
  glBindVertexArray(depthVao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  attribute(0, 3, kDepthFloats, 0);
  glBindVertexArray(0);
}

MeshBatches::~MeshBatches() {
  glDeleteVertexArrays(1, &litVao_);
  glDeleteVertexArrays(1, &depthVao_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteBuffers(1, &indexBuffer_);
}

void MeshBatches::clear() {
  opaque_.clear();
  transparent_.clear();
}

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
  for (const Mesh::Vertex& v : mesh->vertices) bounds.radius = std::max(bounds.radius, glm::distance(v.position, bounds.centre));
  return bounds_.insert_or_assign(mesh.get(), bounds).first->second;
}

void MeshBatches::forgetDeadMeshes() {
  std::erase_if(bounds_, [](const auto& entry) { return entry.second.mesh.expired(); });
}

void MeshBatches::add(MeshRenderer& renderer) {
  if (!renderer.material || !renderer.mesh || renderer.mesh->vertices.empty() || renderer.mesh->indices.empty()) return;
  const Bounds& bounds = boundsOf(renderer.mesh);
  const glm::mat4 model = renderer.transform().localToWorld();
  const float stretch = std::sqrt(std::max({glm::dot(glm::vec3(model[0]), glm::vec3(model[0])),
                                            glm::dot(glm::vec3(model[1]), glm::vec3(model[1])),
                                            glm::dot(glm::vec3(model[2]), glm::vec3(model[2]))}));
  Item item{renderer.mesh.get(), renderer.material.get(), model, glm::vec3(model * glm::vec4(bounds.centre, 1.0f)),
            bounds.radius * stretch, renderer.castShadows, 0.0f};
  (renderer.material->transparent ? transparent_ : opaque_).push_back(item);
}

MeshBatches::Frustum MeshBatches::frustumOf(const glm::mat4& m) {
  // Planes from the rows of the matrix; a point is inside when all six are >= 0.
  const glm::vec4 row[4] = {{m[0][0], m[1][0], m[2][0], m[3][0]},
                            {m[0][1], m[1][1], m[2][1], m[3][1]},
                            {m[0][2], m[1][2], m[2][2], m[3][2]},
                            {m[0][3], m[1][3], m[2][3], m[3][3]}};
  Frustum planes{row[3] + row[0], row[3] - row[0], row[3] + row[1], row[3] - row[1], row[3] + row[2], row[3] - row[2]};
  for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
  return planes;
}

bool MeshBatches::inside(const Frustum& frustum, const Item& item) {
  for (const glm::vec4& p : frustum) {
    if (glm::dot(glm::vec3(p), item.centre) + p.w < -item.radius) return false;
  }
  return true;
}

void MeshBatches::append(const Item& item, Format format) {
  const Mesh& mesh = *item.mesh;
  const auto base = static_cast<unsigned>(vertexData_.size() / (format == Format::Lit ? kLitFloats : kDepthFloats));
  const glm::mat3 turn(item.model);
  const glm::vec3 move(item.model[3]);
  if (format == Format::Lit) {
    // Normals by the inverse transpose, so stretched boxes keep square faces.
    const glm::mat3 normals = glm::transpose(glm::inverse(turn));
    const glm::vec4 tint = item.material->color;
    for (const Mesh::Vertex& v : mesh.vertices) {
      const glm::vec3 p = turn * v.position + move;
      const glm::vec3 n = normals * v.normal;
      vertexData_.insert(vertexData_.end(), {p.x, p.y, p.z, n.x, n.y, n.z, v.uv.x, v.uv.y, v.color.r * tint.r,
                                             v.color.g * tint.g, v.color.b * tint.b, tint.a});
    }
  } else {
    for (const Mesh::Vertex& v : mesh.vertices) {
      const glm::vec3 p = turn * v.position + move;
      vertexData_.insert(vertexData_.end(), {p.x, p.y, p.z});
    }
  }
  for (unsigned index : mesh.indices) indexData_.push_back(base + index);
  ++stats_.objects;
  stats_.triangles += static_cast<long>(mesh.indices.size() / 3);
}

void MeshBatches::build(std::vector<Item>& items, const Frustum& frustum, Format format) {
  batches_.clear();
  vertexData_.clear();
  indexData_.clear();
  for (const Item& item : items) {
    if ((format == Format::DepthOnly && !item.casts) || !inside(frustum, item)) continue;
    const std::size_t first = indexData_.size();
    append(item, format);
    // Depth needs no material, so every caster goes in one draw.
    if (!batches_.empty() && (format == Format::DepthOnly || batches_.back().material == item.material)) {
      batches_.back().indexCount += indexData_.size() - first;
    } else {
      batches_.push_back({item.material, first, indexData_.size() - first});
    }
  }
  if (indexData_.empty()) return;
  // Fresh storage each pass, so the driver never waits for the last pass to finish with it.
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexData_.size() * sizeof(float)), vertexData_.data(),
               GL_STREAM_DRAW);
  glBindVertexArray(format == Format::Lit ? litVao_ : depthVao_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexData_.size() * sizeof(unsigned)),
               indexData_.data(), GL_STREAM_DRAW);
}

void MeshBatches::draw(Shader* shader, TextureCache* textures, Format format) {
  if (indexData_.empty()) return;
  for (const Batch& batch : batches_) {
    if (shader) applyMaterial(*shader, *textures, *batch.material);
    glBindVertexArray(format == Format::Lit ? litVao_ : depthVao_);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(batch.firstIndex * sizeof(unsigned)));
    ++stats_.drawCalls;
  }
}

void MeshBatches::drawCasters(const glm::mat4& lightViewProjection) {
  build(opaque_, frustumOf(lightViewProjection), Format::DepthOnly);
  draw(nullptr, nullptr, Format::DepthOnly);
}

void MeshBatches::drawOpaque(Shader& shader, TextureCache& textures, const glm::mat4& viewProjection, glm::vec3 eye) {
  for (Item& item : opaque_) item.distance = glm::dot(item.centre - eye, item.centre - eye);
  std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
    return a.material != b.material ? a.material < b.material : a.distance < b.distance;
  });
  build(opaque_, frustumOf(viewProjection), Format::Lit);
  draw(&shader, &textures, Format::Lit);
}

void MeshBatches::drawTransparent(Shader& shader, TextureCache& textures, const glm::mat4& viewProjection,
                                  glm::vec3 eye) {
  if (transparent_.empty()) return;
  for (Item& item : transparent_) item.distance = glm::dot(item.centre - eye, item.centre - eye);
  std::sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });
  build(transparent_, frustumOf(viewProjection), Format::Lit);
  draw(&shader, &textures, Format::Lit);
}

void applyMaterial(Shader& shader, TextureCache& textures, const Material& material) {
  glActiveTexture(GL_TEXTURE0);  // the shadow map stays on unit 1, even while a texture uploads
  const GLuint texture = textures.get(material.texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  shader.set("uTextured", texture ? 1.0f : 0.0f);
  shader.set("uTexScale", material.textureScale);
  shader.set("uTexOffset", material.textureOffset);
  shader.set("uUnlit", material.unlit ? 1.0f : 0.0f);
  shader.set("uEmission", material.emission);
}

}  // namespace platform
