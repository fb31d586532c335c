#pragma once
#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <memory>

namespace platform {

class Material;
class Shader;

// The sky behind everything: a full-view triangle shaded from each pixel's
// view ray, so it costs one draw and no mesh.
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
