#include "platform/render/ParticlePass.h"

#include <algorithm>

#include "platform/motion/ParticleSystem.h"
#include "platform/render/GlCounters.h"
#include "platform/render/Shader.h"

namespace platform {
namespace {
constexpr int kFloats = ParticlePass::kFloatsPerParticle;

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec4 aCentreSize;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec3 aTail;  // from the head back along the path; zero for a puff
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vCorner;
out vec4 vColor;
out float vDistance;
void main() {
  vCorner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
  vec4 head = uView * vec4(aCentreSize.xyz, 1.0);
  vec4 tail = uView * vec4(aCentreSize.xyz + aTail, 1.0);
  vec2 path = tail.xy - head.xy;
  float run = length(path);
  vec2 along = run > 1e-4 ? path / run : vec2(0.0, 1.0);
  vec2 across = vec2(along.y, -along.x);
  float radius = aCentreSize.w * 0.5;
  vec4 centre = (head + tail) * 0.5;
  vec4 corner = centre + vec4(across * vCorner.x * radius + along * vCorner.y * (radius + run * 0.5), 0.0, 0.0);
  vColor = aColor;
  vDistance = -centre.z;
  gl_Position = uProjection * corner;
}
)";

const char* kFragment = R"(#version 330 core
precision mediump float;
uniform vec3 uFogColor;
uniform float uFogDensity;
in vec2 vCorner;
in vec4 vColor;
in float vDistance;
out vec4 fragColor;
void main() {
  // Fading out as they come up to the lens: a burst the camera drives
  // through would otherwise fill the screen with blobs.
  float edge = (1.0 - smoothstep(0.4, 1.0, length(vCorner))) * smoothstep(1.5, 4.0, vDistance);
  if (edge <= 0.0) discard;
  float fog = exp(-uFogDensity * vDistance);
  fragColor = vec4(mix(uFogColor, vColor.rgb, fog), vColor.a * edge);
}
)";
}  // namespace

ParticlePass::ParticlePass() : shader_(std::make_unique<Shader>("particles", kVertex, kFragment)) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  counted::glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  for (GLuint i = 0; i < 3; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, i < 2 ? 4 : 3, GL_FLOAT, GL_FALSE, kFloats * sizeof(float),
                          reinterpret_cast<const void*>(i * 4 * sizeof(float)));
    glVertexAttribDivisor(i, 1);
  }
  counted::glBindVertexArray(0);
}

ParticlePass::~ParticlePass() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &buffer_);
}

void ParticlePass::add(const ParticleSystem& system) {
  for (const ParticleSystem::Particle& p : system.particles()) {
    const float life = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    // Puffs swell a little and fade as they age.
    const float size = system.size * (1.0f + life);
    const glm::vec3 tail = -p.velocity * system.streak;
    data_.insert(data_.end(), {p.position.x, p.position.y, p.position.z, size, system.color.r, system.color.g,
                               system.color.b, system.color.a * (1.0f - life), tail.x, tail.y, tail.z});
  }
}

void ParticlePass::upload() {
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data_.size() * sizeof(float)), data_.data(), GL_STREAM_DRAW);
}

void ParticlePass::draw(const glm::mat4& view, const glm::mat4& projection, glm::vec3 fogColor, float fogDensity) {
  if (data_.empty() || !shader_->ok()) return;
  shader_->use();
  shader_->set("uView", view);
  shader_->set("uProjection", projection);
  shader_->set("uFogColor", fogColor);
  shader_->set("uFogDensity", fogDensity);
  counted::glBindVertexArray(vao_);
  counted::glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count());
}

}  // namespace platform
