/*
 * Draws particles as camera-facing quads, one instance each, expanded from a single point in the
 * vertex shader. add() appends a system's particles to a CPU array, upload() copies that array to
 * the GL buffer, and draw() renders from the buffer, so they must run in that order. Blend and
 * depth state are not set here, though the shader outputs an alpha that needs blending to show.
 */
#include "platform/render/ParticlePass.h"

#include <algorithm>
#include <string>

#include "platform/motion/ParticleSystem.h"
#include "platform/render/GlCounters.h"
#include "platform/render/LitShaders.h"
#include "platform/render/Shader.h"

namespace platform {
namespace {
// Must equal the twelve floats add() writes per particle, which the shader reads as three vec4s.
constexpr int kFloats = ParticlePass::kFloatsPerParticle;

// Corners come from gl_VertexID: 0 to 3 give (-1,-1), (1,-1), (-1,1), (1,1), a strip. The quad is
// stretched along the path on screen: size 0.2 with a run of 1 gives half-width 0.1 and
// half-length 0.6. With no run, a fixed axis avoids dividing by zero and leaves a square. Points
// outside the shadow map count as sunlit. Squaring the colour brings it roughly to linear light,
// which the fragment shader's final sqrt undoes.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec4 aCentreSize;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 aTailGlow;  // xyz: from the head back along the path, zero for a puff; w: glow
uniform mat4 uView;
uniform mat4 uProjection;
uniform mat4 uShadowMatrix;
uniform sampler2DShadow uShadowMap;
uniform float uShadowed;
out vec2 vCorner;
out vec4 vColor;
out float vGlow;
out float vSunlit;
out float vDistance;
void main() {
  // Dust under the bus is in the bus's shadow: one tap at the puff's centre.
  vec3 s = (uShadowMatrix * vec4(aCentreSize.xyz, 1.0)).xyz;
  bool mapped = uShadowed > 0.5 && all(greaterThan(s, vec3(0.0))) && all(lessThan(s, vec3(1.0)));
  vSunlit = mapped ? textureLod(uShadowMap, s, 0.0) : 1.0;
  vCorner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
  vec4 head = uView * vec4(aCentreSize.xyz, 1.0);
  vec4 tail = uView * vec4(aCentreSize.xyz + aTailGlow.xyz, 1.0);
  vec2 path = tail.xy - head.xy;
  float run = length(path);
  vec2 along = run > 1e-4 ? path / run : vec2(0.0, 1.0);
  vec2 across = vec2(along.y, -along.x);
  float radius = aCentreSize.w * 0.5;
  vec4 centre = (head + tail) * 0.5;
  vec4 corner = centre + vec4(across * vCorner.x * radius + along * vCorner.y * (radius + run * 0.5), 0.0, 0.0);
  vColor = vec4(aColor.rgb * aColor.rgb, aColor.a);
  vGlow = aTailGlow.w;
  vDistance = -centre.z;
  gl_Position = uProjection * corner;
}
)";

// Has no #version line, because the constructor puts that and the tone mapping code in front. The
// discard also keeps 1 - r2 positive for the square root. Opacity halfway to the rim is 0.75, and
// the lens fade runs from nothing at distance 1.5 through half at 2.75 to full at 4.
const char* kFragment = R"(
precision mediump float;
uniform vec3 uSunToward;  // in view space
uniform vec3 uSunColor;   // linear, as are the two below
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform float uFogDensity;
in vec2 vCorner;
in vec4 vColor;
in float vGlow;
in float vSunlit;
in float vDistance;
out vec4 fragColor;
void main() {
  float r2 = dot(vCorner, vCorner);
  // Fading out as they come up to the lens: a burst the camera drives
  // through would otherwise fill the screen with blobs.
  float near = smoothstep(1.5, 4.0, vDistance);
  if (r2 >= 1.0 || near <= 0.0) discard;
  // Dense at the heart, thinning to nothing at the rim: no hard disc edge.
  float body = 1.0 - r2;
  // The sun wraps round the ball, so its far side is dim but never black.
  vec3 facing = vec3(vCorner, sqrt(1.0 - r2));
  float sun = clamp(dot(facing, uSunToward) * 0.5 + 0.5, 0.0, 1.0) * vSunlit;
  vec3 rgb = vColor.rgb * (uAmbient + uSunColor * sun + vGlow);
  rgb = mix(uFogColor, rgb, exp(-uFogDensity * vDistance));
  fragColor = vec4(sqrt(filmic(rgb)), vColor.a * body * near);
}
)";
}  // namespace

ParticlePass::ParticlePass()
    : shader_(
          std::make_unique<Shader>("particles", kVertex,
                                   (std::string("#version 330 core\n") + LitShaders::kToneMap + kFragment).c_str())) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  counted::glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  for (GLuint i = 0; i < 3; ++i) {
    glEnableVertexAttribArray(i);
    // The vertex array remembers the buffer bound at this call, so buffer_ has to be bound first.
    // The offsets are 0, 16 and 32 bytes.
    glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, kFloats * sizeof(float),
                          reinterpret_cast<const void*>(i * 4 * sizeof(float)));
    // Steps once per instance, so all four corners read the same particle.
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
    // Age 1 of lifetime 4 gives 0.25: size times 1.25, alpha times 0.75. A lifetime of zero counts
    // as fully aged, hence invisible, and is never divided by.
    const float life = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    // Puffs swell a little and fade as they age.
    const float size = system.size * (1.0f + life);
    // Points back against the motion: speed 10 with streak 0.05 leaves a tail of 0.5.
    const glm::vec3 tail = -p.velocity * system.streak;
    data_.insert(data_.end(), {p.position.x, p.position.y, p.position.z, size, system.color.r, system.color.g,
                               system.color.b, system.color.a * (1.0f - life), tail.x, tail.y, tail.z, system.glow});
  }
}

void ParticlePass::upload() {
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // Replaces the whole store, so the particle count may change between uploads; the buffer name
  // stays the same and the vertex array remains valid.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data_.size() * sizeof(float)), data_.data(), GL_STREAM_DRAW);
}

void ParticlePass::draw(const glm::mat4& view, const glm::mat4& projection, const Lighting& light) {
  if (data_.empty() || !shader_->ok()) return;
  shader_->use();
  shader_->set("uView", view);
  shader_->set("uProjection", projection);
  // Negated to point towards the sun, then turned into view space, where the shader builds its
  // normals; mat3 drops the camera's translation, which must not affect a direction.
  shader_->set("uSunToward", glm::mat3(view) * -light.sunDirection);
  shader_->set("uSunColor", light.sunColor);
  shader_->set("uAmbient", light.ambient);
  shader_->set("uFogColor", light.fogColor);
  shader_->set("uFogDensity", light.fogDensity);
  shader_->set("uExposure", light.exposure);
  shader_->set("uShadowed", light.shadowed ? 1.0f : 0.0f);
  shader_->set("uShadowMatrix", light.shadowMatrix);
  shader_->set("uShadowMap", 1);  // where the lit pass left it
  counted::glBindVertexArray(vao_);
  counted::glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count());
}

}  // namespace platform
