/*
 * Owns an offscreen framebuffer for the 3-D pass and a second one for its edge-filtered copy.
 * bind() comes first, allocating storage when the size changes and settling whether ok() holds;
 * the scene is then drawn, and present() filters it if asked and blits it over the window. The
 * scene's colours are a texture because the filter samples them, while depth is a renderbuffer
 * that nothing reads back.
 */
#include "platform/render/SceneTarget.h"

#include "platform/core/Log.h"
#include "platform/render/GlCounters.h"
#include "platform/render/Shader.h"

namespace platform {
namespace {
// Makes one triangle from the vertex number alone: 0, 1 and 2 land at (-1, -1), (3, -1) and (-1,
// 3), which covers the whole clip square without a vertex buffer.
const char* kVertex = R"(#version 330 core
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Runs at the pass's own size, one pixel per texel: plain texel fetches
// (no filtering) are what software GL samples fastest.
const char* kFragment = R"(#version 330 core
precision mediump float;
uniform sampler2D uScene;
out vec4 fragColor;

float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  ivec2 last = textureSize(uScene, 0) - 1;
  vec3 centre = texelFetch(uScene, p, 0).rgb;
  vec3 cn = texelFetch(uScene, min(p + ivec2(0, 1), last), 0).rgb, cs = texelFetch(uScene, max(p - ivec2(0, 1), 0), 0).rgb;
  vec3 ce = texelFetch(uScene, min(p + ivec2(1, 0), last), 0).rgb, cw = texelFetch(uScene, max(p - ivec2(1, 0), 0), 0).rgb;
  float m = luma(centre), n = luma(cn), s = luma(cs), e = luma(ce), w = luma(cw);
  float lo = min(m, min(min(n, s), min(e, w))), hi = max(m, max(max(n, s), max(e, w)));
  float range = hi - lo;
  // Which way the edge runs and on which side of this pixel it lies; the
  // pixel blends with its neighbour across it by how much it stands out.
  bool horizontal = abs(n + s - 2.0 * m) >= abs(e + w - 2.0 * m);
  vec3 across = horizontal ? (abs(s - m) >= abs(n - m) ? cs : cn) : (abs(w - m) >= abs(e - m) ? cw : ce);
  float blend = smoothstep(0.0, 1.0, clamp(abs(0.25 * (n + s + e + w) - m) / max(range, 1e-4), 0.0, 1.0));
  blend = range < max(0.04, hi * 0.15) ? 0.0 : 0.5 * blend;
  fragColor = vec4(mix(centre, across, blend), 1.0);
}
)";
}  // namespace

// Only names are made here; storage waits for bind(), which knows the size. The vertex array stays
// empty, but a core profile refuses to draw without one bound.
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
  counted::glBindFramebuffer(GL_FRAMEBUFFER, framebuffers_[0]);
  // The size is recorded even if the set-up below fails, so a refused size is not tried again each
  // frame and ok() keeps its answer until the size changes.
  if (size == size_) return;
  size_ = size;
  // Allocation borrows the active unit's texture binding, so the caller's is noted here and put
  // back after the loop.
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  for (int i = 0; i < 2; ++i) {
    counted::glBindTexture(GL_TEXTURE_2D, colours_[i]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // There are no mipmaps, and the default minifying filter expects them: left at that, the
    // texture would be incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  counted::glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
  // The filtered copy needs no depth. It is set up first so that the pass's framebuffer is the one
  // left bound, as on the early return.
  counted::glBindFramebuffer(GL_FRAMEBUFFER, framebuffers_[1]);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colours_[1], 0);
  ok_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  counted::glBindFramebuffer(GL_FRAMEBUFFER, framebuffers_[0]);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colours_[0], 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  // Both framebuffers and the filter's shader must be good, even if present() is later called
  // without the filter.
  ok_ = ok_ && shader_->ok() && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!ok_ && !warned_) Log::line("The 3-D pass draws straight into the window: no offscreen framebuffer");
  // Stays true once set, so the message is logged at most once per target.
  warned_ = warned_ || !ok_;
}

void SceneTarget::present(glm::ivec2 window, bool edgeFilter) {
  // Filtered at the pass's own size (fewer pixels to shade), then stretched
  // by a blit, which costs software GL next to nothing.
  int shown = 0;
  // The filter reads the neighbours of each pixel, so it writes to the second texture: sampling a
  // texture while drawing into it is undefined.
  if (edgeFilter) {
    counted::glBindFramebuffer(GL_FRAMEBUFFER, framebuffers_[1]);
    glViewport(0, 0, size_.x, size_.y);
    counted::glDisable(GL_DEPTH_TEST);
    // The filtered colour must replace what the copy holds, not mix with it.
    counted::glDisable(GL_BLEND);
    shader_->use();
    shader_->set("uScene", 0);
    glActiveTexture(GL_TEXTURE0);
    counted::glBindTexture(GL_TEXTURE_2D, colours_[0]);
    counted::glBindVertexArray(emptyVao_);
    counted::glDrawArrays(GL_TRIANGLES, 0, 3);
    counted::glEnable(GL_DEPTH_TEST);
    shown = 1;
  }
  // Reads the filtered copy if one was made, otherwise the pass as drawn.
  counted::glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffers_[shown]);
  counted::glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Linear filtering smooths the stretch, such as 960x540 over 1280x720. The scissor test clips
  // blits too, so the caller turns it off first.
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, window.x, window.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  // Leaves the window bound for both reading and drawing, ready for the HUD.
  counted::glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace platform
