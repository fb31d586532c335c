#pragma once
#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace platform {

class ParticleSystem;
class Shader;

// Every live particle of the frame as one instanced draw of camera-facing
// soft puffs (or streaks along their paths), fading out over each
// particle's life. A puff is lit as a small ball of smoke by the sun and
// the sky, plus its own glow; the same fog and tone map as the scene's.
class ParticlePass {
 public:
  static constexpr int kFloatsPerParticle = 12;  // centre, size, colour, tail, glow

  ParticlePass();
  ~ParticlePass();
  ParticlePass(const ParticlePass&) = delete;
  ParticlePass& operator=(const ParticlePass&) = delete;

  void clear() { data_.clear(); }
  void add(const ParticleSystem& system);
  void upload();
  int count() const { return static_cast<int>(data_.size() / kFloatsPerParticle); }
  // The light as the lit shader has it: linear colours, the direction the
  // sunlight travels in the world, and the sun's shadow map (bound to
  // texture unit 1) when `shadowed`.
  struct Lighting {
    glm::vec3 sunDirection, sunColor, ambient, fogColor;
    float fogDensity, exposure;
    bool shadowed;
    glm::mat4 shadowMatrix;
  };
  void draw(const glm::mat4& view, const glm::mat4& projection, const Lighting& light);

 private:
  std::unique_ptr<Shader> shader_;
  std::vector<float> data_;
  GLuint vao_ = 0, buffer_ = 0;
};

}  // namespace platform
