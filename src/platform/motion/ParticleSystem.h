#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Behaviour.h"

namespace platform {

// An emitter whose particles the renderer draws as billboards. Particles
// start at the object's world position (or in a box around it), fly out around its up axis and live
// in world space, so they stay behind when the emitter moves. Directions and
// lifetimes come from platform::Random, so a seeded run repeats exactly.
class ParticleSystem : public Behaviour {
 public:
  struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;
    float age;
    float lifetime;
  };
  float rate = 20.0f;     // per second while playing
  int burst = 0;          // emitted at once by play
  float lifetime = 1.5f;  // the longest a particle lives; each lives 75..100% of it
  float speed = 3.0f;
  float spread = 0.5f;  // 0 straight up, 1 every way
  float size = 0.3f;
  glm::vec4 color{1.0f};
  float glow = 0.0f;  // share of its colour shown whatever the light: sparks glow, dust does not
  glm::vec3 gravity{0.0f, -2.0f, 0.0f};
  // Half size of a box around the object (world axes) in which each
  // particle starts: rain and blown sand fill the air rather than a point.
  glm::vec3 emitBox{0.0f};
  // Drawn as a streak of the path covered in this many seconds (falling
  // rain), instead of a round puff; 0: a puff.
  float streak = 0.0f;
  bool looping = true;    // false: emits for `duration`, then stops by itself
  float duration = 1.0f;  // how long a non-looping play emits

  // Starts emitting (again from the start of `duration`), with the burst first.
  void play();
  // Stops emitting; particles already out live their lifetime.
  void stop();
  bool isPlaying() const { return playing_; }
  const std::vector<Particle>& particles() const { return particles_; }

  void update() override;

 private:
  void emit(int count);

  std::vector<Particle> particles_;
  bool playing_ = false;
  float elapsed_ = 0.0f;
  float toEmit_ = 0.0f;
};

}  // namespace platform
