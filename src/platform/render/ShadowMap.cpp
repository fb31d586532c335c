/*
 * Draws casters into a depth-only texture from the light's side and gives the matrix for looking
 * that depth up. Construction makes the texture and framebuffer once; for each update aim() sets
 * the matrices, begin() redirects drawing and end() undoes it. begin() does not check ok(), so the
 * caller must.
 */
#include "platform/render/ShadowMap.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.h"
#include "platform/render/GlCounters.h"

namespace platform {

ShadowMap::ShadowMap(int size) : size_(size) {
  glGenTextures(1, &depth_);
  counted::glBindTexture(GL_TEXTURE_2D, depth_);
  // 16 bits over the 400 m the map spans are steps of 6 mm, finer than its
  // bias, at half the memory of 24.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size_, size_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // A lookup compares instead of returning depth: it gives 1 where the reference is no farther
  // than the stored depth, which means lit.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &framebuffer_);
  counted::glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  const GLenum none = GL_NONE;
  // With no colour attachment, a draw buffer still naming one would make the framebuffer
  // incomplete.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  ok_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!ok_) Log::line("Shadows are off: the driver refuses a depth-only framebuffer");
  counted::glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowMap::~ShadowMap() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &depth_);
}

void ShadowMap::aim(glm::vec3 focus, glm::vec3 lightDirection, float reach) {
  reach_ = reach;
  const glm::vec3 dir = glm::normalize(lightDirection);
  // A light within about 8 degrees of vertical is nearly parallel to the y axis, where lookAt()
  // would degenerate, so z serves as up.
  const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const float half = reach_ * 0.5f;
  const float depthRange = 200.0f;  // tall casters well above the focus still land in the map
  glm::mat4 view = glm::lookAt(glm::vec3(0.0f), dir, up);
  // Snap the focus to whole texels in light space.
  glm::vec3 lightFocus = glm::vec3(view * glm::vec4(focus, 1.0f));
  const float texel = texelWorld();
  // With a reach of 60 and 1000 texels, texel is 0.06 and x = 10.00 snaps to 9.96.
  lightFocus.x = std::floor(lightFocus.x / texel) * texel;
  lightFocus.y = std::floor(lightFocus.y / texel) * texel;
  // The view looks down -z, so the distance to the focus is -lightFocus.z.
  const glm::mat4 projection = glm::ortho(lightFocus.x - half, lightFocus.x + half, lightFocus.y - half,
                                          lightFocus.y + half, -lightFocus.z - depthRange, -lightFocus.z + depthRange);
  viewProjection_ = projection * view;
}

void ShadowMap::begin() {
  counted::glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_, size_);
  counted::glDisable(GL_SCISSOR_TEST);
  glClear(GL_DEPTH_BUFFER_BIT);
  counted::glCullFace(GL_FRONT);
  counted::glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.0f, 2.0f);
}

glm::mat4 ShadowMap::textureMatrix() const {
  // Scale runs first: clip -1 becomes -0.5, then 0; clip 1 becomes 1.
  const glm::mat4 toUnit =
      glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
  return toUnit * viewProjection_;
}

// The viewport and scissor test stay as begin() set them, so the next drawing must set its own.
void ShadowMap::end() {
  counted::glCullFace(GL_BACK);
  counted::glDisable(GL_POLYGON_OFFSET_FILL);
  counted::glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace platform
