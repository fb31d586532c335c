#include "platform/render/SceneTarget.h"

#include "platform/core/Log.h"
#include "platform/render/Shader.h"

namespace platform {
namespace {
const char* kVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
precision mediump float;
uniform sampler2D uScene;
uniform vec2 uTexel;  // one source pixel in uv
in vec2 vUv;
out vec4 fragColor;

float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

void main() {
  vec3 centre = texture(uScene, vUv).rgb;
  float m = luma(centre);
  float n = luma(texture(uScene, vUv + vec2(0.0, uTexel.y)).rgb), s = luma(texture(uScene, vUv - vec2(0.0, uTexel.y)).rgb);
  float e = luma(texture(uScene, vUv + vec2(uTexel.x, 0.0)).rgb), w = luma(texture(uScene, vUv - vec2(uTexel.x, 0.0)).rgb);
  float lo = min(m, min(min(n, s), min(e, w))), hi = max(m, max(max(n, s), max(e, w)));
  float range = hi - lo;
  // Which way the edge runs and on which side of this pixel it lies; the
  // pixel blends across it by how much it stands out from its neighbours.
  bool horizontal = abs(n + s - 2.0 * m) >= abs(e + w - 2.0 * m);
  vec2 across = horizontal ? vec2(0.0, uTexel.y) : vec2(uTexel.x, 0.0);
  if (abs((horizontal ? s : w) - m) >= abs((horizontal ? n : e) - m)) across = -across;
  float blend = smoothstep(0.0, 1.0, clamp(abs(0.25 * (n + s + e + w) - m) / max(range, 1e-4), 0.0, 1.0));
  blend = range < max(0.04, hi * 0.15) ? 0.0 : 0.5 * blend;
  fragColor = vec4(mix(centre, texture(uScene, vUv + across).rgb, blend), 1.0);
}
)";
}  // namespace

SceneTarget::SceneTarget() : shader_(std::make_unique<Shader>("scene target", kVertex, kFragment)) {
  glGenVertexArrays(1, &emptyVao_);
  glGenFramebuffers(2, framebuffers_);
  glGenTextures(2, colours_);
  glGenRenderbuffers(1, &depth_);
}

SceneTarget::~SceneTarget() {
  glDeleteFramebuffers(2, framebuffers_);
  glDeleteTextures(2, colours_);
  glDeleteRenderbuffers(1, &depth_);
  glDeleteVertexArrays(1, &emptyVao_);
}

void SceneTarget::bind(glm::ivec2 size) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffers_[0]);
  if (size == size_) return;
  size_ = size;
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  for (int i = 0; i < 2; ++i) {
    glBindTexture(GL_TEXTURE_2D, colours_[i]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffers_[1]);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colours_[1], 0);
  ok_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffers_[0]);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colours_[0], 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  ok_ = ok_ && shader_->ok() && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!ok_ && !warned_) Log::line("The 3-D pass draws straight into the window: no offscreen framebuffer");
  warned_ = warned_ || !ok_;
}

void SceneTarget::present(glm::ivec2 window, bool edgeFilter) {
  // Filtered at the pass's own size (fewer pixels to shade), then stretched
  // by a blit, which costs software GL next to nothing.
  int shown = 0;
  if (edgeFilter) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffers_[1]);
    glViewport(0, 0, size_.x, size_.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    shader_->use();
    shader_->set("uScene", 0);
    shader_->set("uTexel", 1.0f / glm::vec2(size_));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colours_[0]);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_DEPTH_TEST);
    shown = 1;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffers_[shown]);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, window.x, window.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace platform
