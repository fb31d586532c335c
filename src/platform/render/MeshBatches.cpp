#include "platform/render/MeshBatches.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/TextureCache.h"

namespace platform {

MeshBatches::MeshBatches() { glGenBuffers(1, &buffer_); }

MeshBatches::~MeshBatches() { glDeleteBuffers(1, &buffer_); }

void MeshBatches::clear() {
  opaque_.clear();
  transparent_.clear();
}

void MeshBatches::add(MeshRenderer& renderer, GpuMesh& meshes) {
  if (!renderer.material) return;
  const GpuMesh::Entry* mesh = meshes.get(renderer.mesh);
  if (!mesh) return;
  const glm::mat4 model = renderer.transform().localToWorld();
  const float stretch = std::sqrt(std::max({glm::dot(glm::vec3(model[0]), glm::vec3(model[0])),
                                            glm::dot(glm::vec3(model[1]), glm::vec3(model[1])),
                                            glm::dot(glm::vec3(model[2]), glm::vec3(model[2]))}));
  Item item{mesh, renderer.material.get(), model, glm::vec3(model * glm::vec4(mesh->centre, 1.0f)),
            mesh->radius * stretch, renderer.castShadows};
  (renderer.material->transparent ? transparent_ : opaque_).push_back(item);
}

void MeshBatches::sort() {
  std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
    return std::tie(a.material, a.mesh) < std::tie(b.material, b.mesh);
  });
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

void MeshBatches::collect(const std::vector<Item>& items, const Frustum& frustum, Filter filter) {
  visible_.clear();
  batches_.clear();
  instanceData_.clear();
  for (const Item& item : items) {
    if ((filter == Filter::Casters && !item.casts) || !inside(frustum, item)) continue;
    const int index = static_cast<int>(visible_.size());
    visible_.push_back(&item);
    const float* m = &item.model[0][0];
    instanceData_.insert(instanceData_.end(), m, m + 16);
    const glm::vec4& c = item.material->color;
    instanceData_.insert(instanceData_.end(), {c.r, c.g, c.b, c.a});
    if (!batches_.empty() && batches_.back().mesh == item.mesh && batches_.back().material == item.material) {
      ++batches_.back().count;
    } else {
      batches_.push_back({item.mesh, item.material, index, 1});
    }
  }
  if (instanceData_.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // Orphan the last pass's storage rather than wait for the GPU to finish with it.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)), instanceData_.data(),
               GL_STREAM_DRAW);
}

void MeshBatches::draw(Shader* shader, TextureCache* textures) {
  const Material* current = nullptr;
  for (const Batch& batch : batches_) {
    if (shader && batch.material != current) {
      current = batch.material;
      applyMaterial(*shader, *textures, *current);
    }
    GpuMesh::bindInstances(*batch.mesh, buffer_, static_cast<GLintptr>(batch.first) * GpuMesh::kInstanceStride);
    glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->indexCount, GL_UNSIGNED_INT, nullptr, batch.count);
    ++stats_.drawCalls;
    stats_.instances += batch.count;
    stats_.triangles += static_cast<long>(batch.mesh->indexCount / 3) * batch.count;
  }
}

void MeshBatches::drawCasters(Shader& shader, const glm::mat4& lightViewProjection) {
  collect(opaque_, frustumOf(lightViewProjection), Filter::Casters);
  shader.use();
  draw(nullptr, nullptr);
}

void MeshBatches::drawOpaque(Shader& shader, TextureCache& textures, const glm::mat4& viewProjection,
                             glm::vec3 eye) {
  // Near to far within each batch, so the depth test rejects hidden pixels before they are shaded.
  const auto distance = [eye](const Item& item) {
    const glm::vec3 d = item.centre - eye;
    return glm::dot(d, d);
  };
  std::sort(opaque_.begin(), opaque_.end(), [&](const Item& a, const Item& b) {
    if (a.material != b.material || a.mesh != b.mesh) return std::tie(a.material, a.mesh) < std::tie(b.material, b.mesh);
    return distance(a) < distance(b);
  });
  collect(opaque_, frustumOf(viewProjection), Filter::All);
  draw(&shader, &textures);
}

void MeshBatches::drawTransparent(Shader& shader, TextureCache& textures, const glm::mat4& viewProjection,
                                  glm::vec3 eye) {
  if (transparent_.empty()) return;
  const auto distance = [eye](const Item& item) {
    const glm::vec3 d = item.centre - eye;
    return glm::dot(d, d);
  };
  std::sort(transparent_.begin(), transparent_.end(),
            [&](const Item& a, const Item& b) { return distance(a) > distance(b); });
  // Neighbours in the far-to-near order that share mesh and material still go in one call.
  collect(transparent_, frustumOf(viewProjection), Filter::All);
  draw(&shader, &textures);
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
