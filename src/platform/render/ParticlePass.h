#pragma once
#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace platform {

class ParticleSystem;
class Shader;

// Every live particle of the frame as one instanced draw of camera-facing
// soft discs (or streaks along their paths), fading out over each
// particle's life.
class ParticlePass {
 public:
  static constexpr int kFloatsPerParticle = 11;  // centre, size, colour, tail

  ParticlePass();
  ~ParticlePass();
  ParticlePass(const ParticlePass&) = delete;
  ParticlePass& operator=(const ParticlePass&) = delete;

  void clear() { data_.clear(); }
  void add(const ParticleSystem& system);
  void upload();
  int count() const { return static_cast<int>(data_.size() / kFloatsPerParticle); }
  void draw(const glm::mat4& view, const glm::mat4& projection, glm::vec3 fogColor, float fogDensity);

 private:
  std::unique_ptr<Shader> shader_;
  std::vector<float> data_;
  GLuint vao_ = 0, buffer_ = 0;
};

}  // namespace platform
