#include "platform/render/SkyPass.h"

#include "platform/render/Material.h"
#include "platform/render/Shader.h"

namespace platform {
namespace {
const char* kVertex = R"(#version 330 core
uniform mat4 uInverseViewProj;
uniform vec3 uEye;
out vec3 vRay;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = uInverseViewProj * vec4(corner, 1.0, 1.0);
  vRay = far.xyz / far.w - uEye;
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
precision mediump float;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec4 uPlain;
uniform float uGradient;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
in vec3 vRay;
out vec4 fragColor;
void main() {
  vec3 ray = normalize(vRay);
  float up = clamp(ray.y, 0.0, 1.0);
  vec3 sky = mix(uHorizon, uZenith, sqrt(up));
  float sun = max(dot(ray, uSunDir), 0.0);
  sky += uSunColor * (pow(sun, 400.0) * 1.5 + pow(sun, 12.0) * 0.25);
  fragColor = vec4(mix(uPlain.rgb, sky, uGradient), 1.0);
}
)";
}  // namespace

SkyPass::SkyPass() : shader_(std::make_unique<Shader>("sky", kVertex, kFragment)) {
  glGenVertexArrays(1, &emptyVao_);
}

SkyPass::~SkyPass() { glDeleteVertexArrays(1, &emptyVao_); }

void SkyPass::draw(const Material& sky, const glm::mat4& viewProjection, glm::vec3 eye, glm::vec3 lightDirection,
                   glm::vec3 lightColor) {
  if (!shader_->ok()) return;
  shader_->use();
  shader_->set("uInverseViewProj", glm::inverse(viewProjection));
  shader_->set("uEye", eye);
  shader_->set("uHorizon", sky.skyHorizon);
  shader_->set("uZenith", sky.skyZenith);
  shader_->set("uPlain", sky.color);
  shader_->set("uGradient", sky.isSky ? 1.0f : 0.0f);
  shader_->set("uSunDir", -lightDirection);
  shader_->set("uSunColor", lightColor);
  glDepthMask(GL_FALSE);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

}  // namespace platform
