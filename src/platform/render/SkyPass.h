#pragma once
#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <memory>

namespace platform {

class Material;
class Shader;

// The sky behind everything: a full-view triangle at the far plane shaded
// from each pixel's view ray. Drawn after the opaque meshes, so only the
// pixels they left uncovered are shaded.
class SkyPass {
 public:
  SkyPass();
  ~SkyPass();
  SkyPass(const SkyPass&) = delete;
  SkyPass& operator=(const SkyPass&) = delete;

  void draw(const Material& sky, const glm::mat4& viewProjection, glm::vec3 eye, glm::vec3 lightDirection,
            glm::vec3 lightColor);

 private:
  std::unique_ptr<Shader> shader_;
  GLuint emptyVao_ = 0;
};

}  // namespace platform
