#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Behaviour.h"

namespace platform {

// An emitter whose particles the renderer draws as billboards.
class ParticleSystem : public Behaviour {
 public:
  struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;
    float age;
    float lifetime;
  };
  float rate = 20.0f;        // per second while playing
  int burst = 0;             // emitted at once by play
  float lifetime = 1.5f;
  float speed = 3.0f;
  float spread = 0.5f;       // 0 straight up, 1 every way
  float size = 0.3f;
  glm::vec4 color{1.0f};
  glm::vec3 gravity{0.0f, -2.0f, 0.0f};
  bool looping = true;       // false: one burst and done
  float duration = 1.0f;     // how long a non-looping play emits

  void play();
  void stop();
  bool isPlaying() const { return playing_; }
  const std::vector<Particle>& particles() const { return particles_; }

  void update() override;

 private:
  std::vector<Particle> particles_;
  bool playing_ = false;
  float elapsed_ = 0.0f;
  float toEmit_ = 0.0f;
};

}  // namespace platform
