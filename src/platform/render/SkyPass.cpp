/*
 * Paints the sky as one triangle over the whole view, whose fragments turn their view ray into
 * gradient, sun or moon, stars and clouds. The constructor builds the shader and hands
 * paintClouds() to a worker; draw() polls for the result, uploads it once and until then tells the
 * shader to leave clouds out. The painting makes no GL calls, while the constructor, draw() and
 * the destructor need the context current. draw() also expects a depth test that lets depth 1 pass
 * over a cleared 1, such as GL_LEQUAL.
 */
#include "platform/render/SkyPass.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Time.h"
#include "platform/core/WorkerPool.h"
#include "platform/render/GlCounters.h"
#include "platform/render/LitShaders.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shader.h"

namespace platform {
namespace {
constexpr int kCloudSize = 256;

// gl_VertexID 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3), a triangle that overhangs
// the view on two sides. Depth 1 puts it on the far plane, and unprojecting each corner there,
// less the eye, gives the ray.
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

// Gradient, clouds on a far plane overhead, and the sun (by day) or the
// moon and stars (by night) where the light comes from.
const char* kFragment = R"(
precision mediump float;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec4 uPlain;
uniform float uGradient;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform sampler2D uClouds;
uniform float uCloudCover;  // 0 clear .. 1 overcast; below 0: no cloud picture yet
uniform vec2 uCloudDrift;
uniform float uNight;
in vec3 vRay;
out vec4 fragColor;
void main() {
  vec3 ray = normalize(vRay);
  float up = clamp(ray.y, 0.0, 1.0);
  vec3 sky = mix(uHorizon, uZenith, sqrt(up));
  float toward = max(dot(ray, uSunDir), 0.0);
  if (uNight < 0.5) {
    sky += uSunColor * (pow(toward, 12.0) * 0.25 + smoothstep(0.9994, 0.9997, toward) * 1.5);
  } else {
    vec3 cell = floor(ray * 160.0);  // a star a cell, cells wider than a pixel: no shimmer
    float star = fract(sin(dot(cell, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
    sky += vec3(0.9, 0.92, 1.0) * smoothstep(0.997, 0.999, star) * smoothstep(0.05, 0.3, ray.y);
    sky = mix(sky, vec3(0.92, 0.93, 0.88), smoothstep(0.99955, 0.9998, toward));
    sky += vec3(0.5, 0.55, 0.7) * pow(toward, 60.0) * 0.2;
  }
  if (uCloudCover >= 0.0 && ray.y > 0.0) {
    vec2 uv = ray.xz / (ray.y + 0.12) * 0.18 + uCloudDrift;
    float density = texture(uClouds, uv).r;
    float edge = mix(0.64, 0.36, uCloudCover);
    float cover = smoothstep(edge, edge + 0.14, density) * smoothstep(0.0, 0.2, ray.y) * min(uCloudCover * 4.0, 1.0);
    float lit = 0.75 + 0.25 * pow(toward, 4.0);
    vec3 cloud = mix(uHorizon, vec3(1.0), uNight > 0.5 ? 0.1 : 0.75) * lit * mix(1.0, 0.78, density);
    sky = mix(sky, cloud, cover * 0.9);
  }
  vec3 colour = mix(uPlain.rgb, sky, uGradient);
  fragColor = vec4(sqrt(filmic(colour * colour)), 1.0);
}
)";

// Hashes a lattice point to 0..1. Wrapping the coordinates first makes the noise tile: with a
// period of 4, x = 4 reads the value of 0 and x = -1 that of 3. Unsigned arithmetic lets the
// products overflow with a defined result.
float cloudLattice(int x, int y, int period) {
  x = ((x % period) + period) % period;
  y = ((y % period) + period) % period;
  unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Tiling puffs: five octaves of smooth lattice noise, one density a texel.
std::vector<std::uint8_t> paintClouds() {
  std::vector<std::uint8_t> density(static_cast<std::size_t>(kCloudSize) * kCloudSize);
  for (int y = 0; y < kCloudSize; ++y) {
    for (int x = 0; x < kCloudSize; ++x) {
      float sum = 0.0f, weight = 0.5f, total = 0.0f;
      for (int octave = 0, cells = 4; octave < 5; ++octave, cells *= 2) {
        const float fx = static_cast<float>(x) * static_cast<float>(cells) / kCloudSize;
        const float fy = static_cast<float>(y) * static_cast<float>(cells) / kCloudSize;
        const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
        const float sx = fx - static_cast<float>(x0), sy = fy - static_cast<float>(y0);
        // Smoothstep weights flatten the slope at lattice points, so no creases show there. For x
        // = 100 and 4 cells, fx is 1.5625, sx 0.5625 and tx about 0.59.
        const float tx = sx * sx * (3.0f - 2.0f * sx), ty = sy * sy * (3.0f - 2.0f * sy);
        const float top = cloudLattice(x0, y0, cells) * (1.0f - tx) + cloudLattice(x0 + 1, y0, cells) * tx;
        const float bottom = cloudLattice(x0, y0 + 1, cells) * (1.0f - tx) + cloudLattice(x0 + 1, y0 + 1, cells) * tx;
        sum += (top * (1.0f - ty) + bottom * ty) * weight;
        total += weight;
        weight *= 0.5f;
      }
      // The weights add up to 0.96875, so dividing by their total restores the full range.
      const auto v = static_cast<std::uint8_t>(std::lround(std::clamp(sum / total, 0.0f, 1.0f) * 255.0f));
      density[static_cast<std::size_t>(y) * kCloudSize + x] = v;
    }
  }
  return density;
}
}  // namespace

// GLSL wants the version line first, and kToneMap goes before kFragment, which calls filmic()
// without declaring it.
SkyPass::SkyPass()
    : shader_(
          std::make_unique<Shader>("sky", kVertex,
                                   (std::string("#version 330 core\n") + LitShaders::kToneMap + kFragment).c_str())) {
  glGenVertexArrays(1, &emptyVao_);
  glGenTextures(1, &clouds_);
  cloudPicture_ = WorkerPool::instance().submit(paintClouds);
}

SkyPass::~SkyPass() {
  // The future stops being valid once its picture is taken, so this waits only when none was
  // uploaded.
  if (cloudPicture_.valid()) WorkerPool::instance().wait(cloudPicture_);
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteTextures(1, &clouds_);
}

void SkyPass::uploadCloudsWhenPainted() {
  // A wait of zero seconds only asks whether the worker is done, so the frame does not stall on
  // the painting.
  if (cloudsReady_ || !cloudPicture_.valid() ||
      cloudPicture_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    return;
  }
  const std::vector<std::uint8_t> density = cloudPicture_.get();
  glActiveTexture(GL_TEXTURE0);
  counted::glBindTexture(GL_TEXTURE_2D, clouds_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kCloudSize, kCloudSize, 0, GL_RED, GL_UNSIGNED_BYTE, density.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // The drift pushes uv past 1, so the tile has to repeat.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  cloudsReady_ = true;
}

void SkyPass::draw(const Material& sky, const glm::mat4& viewProjection, glm::vec3 eye, glm::vec3 lightDirection,
                   glm::vec3 lightColor) {
  if (!shader_->ok()) return;
  uploadCloudsWhenPainted();
  shader_->use();
  shader_->set("uInverseViewProj", glm::inverse(viewProjection));
  shader_->set("uEye", eye);
  shader_->set("uHorizon", sky.skyHorizon);
  shader_->set("uZenith", sky.skyZenith);
  shader_->set("uPlain", sky.color);
  shader_->set("uGradient", sky.isSky ? 1.0f : 0.0f);
  // The shader wants the way towards the light, at unit length: the sun's disc fades out between
  // dot products 0.9997 and 0.9994, about 1.4 and 2 degrees off its centre.
  shader_->set("uSunDir", -lightDirection);
  shader_->set("uSunColor", lightColor);
  shader_->set("uNight", RenderSettings::night() ? 1.0f : 0.0f);
  shader_->set("uExposure", RenderSettings::exposure());
  shader_->set("uClouds", 0);
  // clouds_ has no image until the upload, so -1 makes the shader skip it. From 0 to 1, more cover
  // lowers the density a cloud needs: 0.25 starts at 0.57.
  shader_->set("uCloudCover", cloudsReady_ ? sky.skyClouds : -1.0f);
  // The wind drifts the clouds a little; game time, so a pause stills them.
  const auto t = static_cast<float>(Time::time());
  // After 250 s this is (1.0, 0.375), a whole tile along u.
  shader_->set("uCloudDrift", glm::vec2(t * 0.004f, t * 0.0015f));
  glActiveTexture(GL_TEXTURE0);
  counted::glBindTexture(GL_TEXTURE_2D, clouds_);
  counted::glDepthMask(GL_FALSE);
  counted::glBindVertexArray(emptyVao_);
  counted::glDrawArrays(GL_TRIANGLES, 0, 3);
  // Depth clears obey this mask too, so it must not stay off.
  counted::glDepthMask(GL_TRUE);
}

}  // namespace platform
