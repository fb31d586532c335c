#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <future>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace platform {

class Material;
class Shader;

// The sky behind everything: a full-view triangle at the far plane shaded
// from each pixel's view ray. Drawn after the opaque meshes, so only the
// pixels they left uncovered are shaded. The sky material's horizon and
// zenith colours make the gradient and tint the clouds (a density map painted
// on a worker at start-up, drifting with game time); the sun's direction
// places the sun, or at night (RenderSettings::night) the moon among stars.
class SkyPass {
 public:
  SkyPass();
  ~SkyPass();
  SkyPass(const SkyPass&) = delete;
  SkyPass& operator=(const SkyPass&) = delete;

  void draw(const Material& sky, const glm::mat4& viewProjection, glm::vec3 eye, glm::vec3 lightDirection,
            glm::vec3 lightColor);

 private:
  void uploadCloudsWhenPainted();

  std::unique_ptr<Shader> shader_;
  GLuint emptyVao_ = 0, clouds_ = 0;
  std::future<std::vector<std::uint8_t>> cloudPicture_;
  bool cloudsReady_ = false;
};

}  // namespace platform
