#pragma once
#include <epoxy/gl.h>

#include <glm/glm.hpp>

namespace platform {

// A depth map seen from the sun, covering a square of ground around what the
// main camera looks at. Texel-snapped so shadows do not crawl as it moves.
// Casters draw their back faces: ground planes facing the sun cost nothing
// and lit faces do not shadow themselves.
class ShadowMap {
 public:
  explicit ShadowMap(int size);
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // Covers `reach` metres of ground, edge to edge, around `focus`.
  void aim(glm::vec3 focus, glm::vec3 lightDirection, float reach);
  // Binds the map, cleared, for drawing the casters into.
  void begin();
  void end();
  bool ok() const { return ok_; }
  const glm::mat4& lightViewProjection() const { return viewProjection_; }
  // World to map coordinates: uv in x, y and the depth to compare in z (the
  // orthographic light needs no divide).
  glm::mat4 textureMatrix() const;
  int size() const { return size_; }
  float reach() const { return reach_; }
  float texelWorld() const { return reach_ / static_cast<float>(size_); }
  GLuint texture() const { return depth_; }

 private:
  int size_;
  float reach_ = 60.0f;
  GLuint framebuffer_ = 0, depth_ = 0;
  bool ok_ = false;
  glm::mat4 viewProjection_{1.0f};
};

}  // namespace platform
