#include "platform/render/MeshBatches.h"

#include <algorithm>
#include <tuple>

#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/TextureCache.h"

namespace platform {

MeshBatches::MeshBatches() {
  glGenBuffers(1, &opaqueBuffer_);
  glGenBuffers(1, &transparentBuffer_);
}

MeshBatches::~MeshBatches() {
  glDeleteBuffers(1, &opaqueBuffer_);
  glDeleteBuffers(1, &transparentBuffer_);
}

void MeshBatches::clear() {
  opaque_.clear();
  transparent_.clear();
  batches_.clear();
}

void MeshBatches::add(MeshRenderer& renderer, GpuMesh& meshes) {
  if (!renderer.material) return;
  const GpuMesh::Entry* mesh = meshes.get(renderer.mesh);
  if (!mesh) return;
  Item item{mesh, renderer.material.get(), renderer.transform().localToWorld(), renderer.castShadows};
  (renderer.material->transparent ? transparent_ : opaque_).push_back(item);
}

void MeshBatches::build() {
  std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
    return std::tie(a.material, a.mesh, a.casts) < std::tie(b.material, b.mesh, b.casts);
  });
  instanceData_.clear();
  for (int i = 0; i < static_cast<int>(opaque_.size()); ++i) {
    const Item& item = opaque_[static_cast<std::size_t>(i)];
    writeInstance(instanceData_, item);
    if (!batches_.empty()) {
      Batch& last = batches_.back();
      if (last.mesh == item.mesh && last.material == item.material && last.casts == item.casts) {
        ++last.count;
        continue;
      }
    }
    batches_.push_back({item.mesh, item.material, item.casts, i, 1});
  }
  glBindBuffer(GL_ARRAY_BUFFER, opaqueBuffer_);
  // Orphan last frame's storage rather than wait for the GPU to finish with it.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)), instanceData_.data(),
               GL_STREAM_DRAW);
}

void MeshBatches::writeInstance(std::vector<float>& out, const Item& item) {
  const float* m = &item.model[0][0];
  out.insert(out.end(), m, m + 16);
  const glm::vec4& c = item.material->color;
  out.insert(out.end(), {c.r, c.g, c.b, c.a});
}

void MeshBatches::draw(const Batch& batch, GLuint buffer) {
  GpuMesh::bindInstances(*batch.mesh, buffer, static_cast<GLintptr>(batch.first) * GpuMesh::kInstanceStride);
  glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->indexCount, GL_UNSIGNED_INT, nullptr, batch.count);
  ++stats_.drawCalls;
  stats_.instances += batch.count;
  stats_.triangles += static_cast<long>(batch.mesh->indexCount / 3) * batch.count;
}

void MeshBatches::drawCasters(Shader& shader) {
  shader.use();
  for (const Batch& batch : batches_) {
    if (batch.casts) draw(batch, opaqueBuffer_);
  }
}

void MeshBatches::drawOpaque(Shader& shader, TextureCache& textures) {
  const Material* current = nullptr;
  for (const Batch& batch : batches_) {
    if (batch.material != current) {
      current = batch.material;
      applyMaterial(shader, textures, *current);
    }
    draw(batch, opaqueBuffer_);
  }
}

void MeshBatches::drawTransparent(Shader& shader, TextureCache& textures, glm::vec3 eye) {
  if (transparent_.empty()) return;
  const auto distance = [eye](const Item& item) {
    const glm::vec3 d = glm::vec3(item.model[3]) - eye;
    return glm::dot(d, d);
  };
  std::sort(transparent_.begin(), transparent_.end(),
            [&](const Item& a, const Item& b) { return distance(a) > distance(b); });
  std::vector<float> data;
  data.reserve(transparent_.size() * 20);
  for (const Item& item : transparent_) writeInstance(data, item);
  glBindBuffer(GL_ARRAY_BUFFER, transparentBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
  const Material* current = nullptr;
  for (int i = 0; i < static_cast<int>(transparent_.size());) {
    const Item& item = transparent_[static_cast<std::size_t>(i)];
    // Neighbours in the far-to-near order that share mesh and material still go in one call.
    int count = 1;
    while (i + count < static_cast<int>(transparent_.size()) &&
           transparent_[static_cast<std::size_t>(i + count)].mesh == item.mesh &&
           transparent_[static_cast<std::size_t>(i + count)].material == item.material) {
      ++count;
    }
    if (item.material != current) {
      current = item.material;
      applyMaterial(shader, textures, *current);
    }
    draw({item.mesh, item.material, false, i, count}, transparentBuffer_);
    i += count;
  }
}

void applyMaterial(Shader& shader, TextureCache& textures, const Material& material) {
  const GLuint texture = textures.get(material.texture);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  shader.set("uTextured", texture ? 1.0f : 0.0f);
  shader.set("uTexScale", material.textureScale);
  shader.set("uTexOffset", material.textureOffset);
  shader.set("uUnlit", material.unlit ? 1.0f : 0.0f);
  shader.set("uEmission", material.emission);
}

}  // namespace platform
