/*
 * Emits, moves and retires particles. Each update first moves those already out and drops the
 * expired, then adds new ones while playing, so stop ends emission but leaves live particles to
 * run out. play restarts the clock and the carried fraction and emits its burst at once, without
 * clearing earlier particles.
 */
#include "platform/motion/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace platform {
namespace {
constexpr float kShortestLife = 0.75f;  // of `lifetime`, so a puff thins out rather than vanishing at once

glm::vec3 randomDirection() {
  // Rejection keeps the directions even over the sphere.
  for (;;) {
    const glm::vec3 v(Random::range(-1.0f, 1.0f), Random::range(-1.0f, 1.0f), Random::range(-1.0f, 1.0f));
    const float length = glm::length(v);
    // Points outside the unit ball would favour the cube's corners, and those close to 0 have no
    // usable direction.
    if (length > 1e-3f && length <= 1.0f) return v / length;
  }
}
}  // namespace

void ParticleSystem::play() {
  playing_ = true;
  elapsed_ = 0.0f;
  toEmit_ = 0.0f;
  emit(burst);
}

void ParticleSystem::stop() { playing_ = false; }

void ParticleSystem::update() {
  const float dt = Time::deltaTime();
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_) return;

  // Emit only for the part of the frame that lies inside the play.
  float emitting = dt;
  // With duration 1, elapsed_ 0.99 and dt 0.02, only 0.01 s still emits.
  if (!looping) emitting = std::clamp(duration - elapsed_, 0.0f, dt);
  elapsed_ += dt;
  // The fraction carries over: 0.8 due emits none, and another 0.8 next frame makes 1.6, so one
  // goes out and 0.6 stays.
  toEmit_ += std::max(rate, 0.0f) * emitting;
  const int count = static_cast<int>(toEmit_);
  toEmit_ -= static_cast<float>(count);
  emit(count);
  if (!looping && elapsed_ >= duration) playing_ = false;
}

void ParticleSystem::emit(int count) {
  const glm::vec3 origin = transform().position();
  const glm::vec3 up = transform().up();
  for (int i = 0; i < count; ++i) {
    glm::vec3 direction = glm::mix(up, randomDirection(), std::clamp(spread, 0.0f, 1.0f));
    const float length = glm::length(direction);
    // At spread 0.5 a random direction opposite to up cancels it to 0, so up is used instead.
    direction = length > 1e-4f ? direction / length : up;
    const float life = lifetime * Random::range(kShortestLife, 1.0f);
    glm::vec3 start = origin;
    if (emitBox != glm::vec3(0.0f)) {
      // Offsets run from -emitBox to +emitBox, so it holds half extents, and the object's rotation
      // is not applied to them.
      start += glm::vec3(Random::range(-1.0f, 1.0f), Random::range(-1.0f, 1.0f), Random::range(-1.0f, 1.0f)) * emitBox;
    }
    particles_.push_back(Particle{start, direction * speed, 0.0f, life});
  }
}

}  // namespace platform
