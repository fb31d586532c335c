/*
 * Gathers what the active objects want drawn and turns it into one frame: the shadow map, then
 * each camera's meshes, sky and particles, then the stretch over the window and the HUD. Batches,
 * particles, cameras and lamps are collected afresh on each render(), while the shadow map,
 * sampler and offscreen target persist and change only when they must. The helpers turn cameras,
 * sky colours and lamps into the matrices and values the shaders take. GL state carries over from
 * pass to pass, so the order of the steps matters, and what one camera changes is put back before
 * the next.
 */
#include "platform/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/motion/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/GlCounters.h"
#include "platform/render/GlErrors.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/render/Light.h"
#include "platform/render/LitShaders.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBatches.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticlePass.h"
#include "platform/render/PointLight.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SceneTarget.h"
#include "platform/render/Shader.h"
#include "platform/render/ShadowMap.h"
#include "platform/render/SkyPass.h"
#include "platform/render/TextureCache.h"
#include "platform/render/UiPainter.h"
#include "platform/ui/Canvas.h"

namespace platform {
namespace {
// There is no model matrix: the positions that drawCasters() feeds in must already be in world
// space.
const char* kCasterVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * vec4(aPosition, 1.0); }
)";

// Empty because the shadow map needs only depth, which GL writes without any fragment output.
const char* kCasterFragment = R"(#version 330 core
void main() {}
)";

constexpr glm::vec3 kFrameColour{0.06f, 0.06f, 0.07f};
// A map's light, the same at every hour: a high sun and a bright sky.
constexpr glm::vec3 kMapSun{0.75f, 0.74f, 0.70f};
constexpr glm::vec3 kMapAmbient{0.45f, 0.46f, 0.48f};

struct View {
  glm::mat4 view, projection;
  glm::vec3 eye;
};

// The far plane is the nearer of the camera's own and the quality's draw distance, but at least
// twice the near plane so that the projection stays valid: 1000 and 300 give 300. The view undoes
// the camera's position, then its rotation; the conjugate is the inverse only for a unit
// quaternion. Scale is ignored.
View viewOf(const Camera& camera, float aspect, float drawDistance) {
  const float farPlane = std::max(std::min(camera.farPlane, drawDistance), camera.nearPlane * 2.0f);
  const Transform& t = camera.transform();
  View v;
  v.eye = t.position();
  v.view = glm::mat4_cast(glm::conjugate(t.rotation())) * glm::translate(glm::mat4(1.0f), -v.eye);
  if (camera.orthographic) {
    // Half the visible height: a size of 10 at aspect 1.5 shows 30 by 20 units.
    const float h = camera.orthographicSize;
    v.projection = glm::ortho(-h * aspect, h * aspect, -h, h, camera.nearPlane, farPlane);
  } else {
    v.projection = glm::perspective(glm::radians(camera.fieldOfView), aspect, camera.nearPlane, farPlane);
  }
  return v;
}

// Where the shadow map centres: on the ground ahead of the main camera.
glm::vec3 shadowFocus(const Camera& camera) {
  const glm::vec3 eye = camera.transform().position();
  const glm::vec3 forward = camera.transform().forward();
  float ahead = camera.shadowReach * 0.35f;
  // Looking down, the focus stops where the view meets the plane y = 0: from height 10 with
  // forward.y = -0.5 that is 20 units ahead, even if the reach would allow 35. The threshold keeps
  // a nearly level view from dividing by almost zero. From below the plane the distance is
  // negative, and the clamp below leaves the focus at the eye.
  if (forward.y < -1e-3f) ahead = std::min(ahead, eye.y / -forward.y);
  return eye + forward * std::max(ahead, 0.0f);
}

glm::vec3 linear(glm::vec3 srgb) { return srgb * srgb; }

// Light from the sky's own colours: blue from above, the horizon's tint on
// walls, the darker ground's bounce from below. The theme's ambient sets how
// much; the sky only tints it.
struct Ambience {
  glm::vec3 sky, horizon, ground;
};

// Divides out the luma so that only the hue remains: (0.2, 0.4, 0.8) has brightness 0.384 and
// gives about (0.52, 1.04, 2.08). Near black there is no hue to keep, so it returns white, which
// tints nothing.
glm::vec3 tint(glm::vec3 colour) {
  const float brightness = glm::dot(colour, glm::vec3(0.3f, 0.59f, 0.11f));
  return brightness > 1e-3f ? colour / brightness : glm::vec3(1.0f);
}

// The sky's hue is mixed in at a fifth, so a strongly blue zenith shifts the ambient only
// slightly. Results are in the same space as `ambient`; render() passes them through linear()
// afterwards.
Ambience ambienceOf(glm::vec3 ambient, const Material* sky) {
  if (!sky) return {ambient, ambient, ambient * 0.6f};
  return {ambient * glm::mix(glm::vec3(1.0f), tint(sky->skyZenith), 0.2f) * 1.1f,
          ambient * glm::mix(glm::vec3(1.0f), tint(sky->skyHorizon), 0.2f), ambient * 0.6f};
}

// Packed as the shader takes it: position.w is the range and direction.w the cosine of the cone's
// edge.
struct Lamp {
  glm::vec4 position, direction;
  glm::vec3 color;
  float distance;  // squared, from where the camera looks
  bool alwaysLit;
};

// The few lamps nearest to `focus` (where the camera looks), nearest first,
// after those that are always lit.
std::vector<Lamp> nearestLamps(const std::vector<PointLight*>& lights, glm::vec3 focus) {
  std::vector<Lamp> lamps;
  for (const PointLight* light : lights) {
    const glm::vec3 at = light->transform().position();
    // A cosine of -1 admits every direction. It is set outright from 180 up because larger angles
    // would narrow the cone again: 270 has a cosine of 0, half of space. An angle of 35 gives
    // about 0.82.
    const float cosine = light->spotAngle >= 180.0f ? -1.0f : std::cos(glm::radians(light->spotAngle));
    lamps.push_back({glm::vec4(at, light->range), glm::vec4(light->transform().forward(), cosine),
                     linear(light->color) * light->intensity, glm::dot(at - focus, at - focus), light->alwaysLit});
  }
  const std::size_t kept = std::min<std::size_t>(lamps.size(), LitShaders::kMaxPointLights);
  // Only the kept lamps need to be in order; the rest are cut off by the resize, so a full sort
  // would be wasted.
  std::partial_sort(lamps.begin(), lamps.begin() + static_cast<std::ptrdiff_t>(kept), lamps.end(),
                    [](const Lamp& a, const Lamp& b) {
                      // An always-lit lamp 50 m away goes before an ordinary one at 5 m; within
                      // each group the squared distance decides.
                      return a.alwaysLit != b.alwaysLit ? a.alwaysLit : a.distance < b.distance;
                    });
  lamps.resize(kept);
  return lamps;
}

// The uniform names are fixed literals because Shader caches locations by the address of the name,
// not its text; names built on the fly would defeat that cache. `lamps` must already be cut to the
// limit, as nearestLamps() does.
void setLamps(Shader& shader, const std::vector<Lamp>& lamps) {
  static const char* const positions[] = {"uLampPosition[0]", "uLampPosition[1]", "uLampPosition[2]",
                                          "uLampPosition[3]"};
  static const char* const directions[] = {"uLampDirection[0]", "uLampDirection[1]", "uLampDirection[2]",
                                           "uLampDirection[3]"};
  static const char* const colours[] = {"uLampColor[0]", "uLampColor[1]", "uLampColor[2]", "uLampColor[3]"};
  static_assert(std::size(positions) == LitShaders::kMaxPointLights);
  shader.set("uLampCount", static_cast<int>(lamps.size()));
  for (std::size_t i = 0; i < lamps.size(); ++i) {
    shader.set(positions[i], lamps[i].position);
    shader.set(directions[i], lamps[i].direction);
    shader.set(colours[i], lamps[i].color);
  }
}
}  // namespace

Renderer::Renderer()
    : textures_(std::make_unique<TextureCache>()),
      batches_(std::make_unique<MeshBatches>()),
      shadows_(std::make_unique<ShadowMap>(GraphicsQuality::current().shadowSize)),
      target_(std::make_unique<SceneTarget>()),
      sky_(std::make_unique<SkyPass>()),
      particles_(std::make_unique<ParticlePass>()),
      ui_(std::make_unique<UiPainter>()),
      lit_(std::make_unique<LitShaders>()),
      caster_(std::make_unique<Shader>("shadow caster", kCasterVertex, kCasterFragment)) {
  // While bound to a texture unit, a sampler object overrides the filtering and wrapping of the
  // texture there, so world textures share these settings without being altered themselves.
  glGenSamplers(1, &worldSampler_);
  glSamplerParameteri(worldSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glSamplerParameteri(worldSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(worldSampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glSamplerParameteri(worldSampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // Software GL filters anisotropically too, at three times the frame's
  // cost even at 4x: there it is left off.
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // glGetString may return null, from which a std::string must not be built.
  const std::string renderer = name ? name : "";
  const bool software = renderer.find("llvmpipe") != std::string::npos ||
                        renderer.find("softpipe") != std::string::npos || renderer.find("swrast") != std::string::npos;
  // Without the extension, or in software, maxAnisotropy_ stays 1. That caps what render() asks
  // for, so a quality of 1 or more never touches the extension's sampler parameter.
  if (!software && (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                    epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))) {
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy_);
  }
  GLint samples = 0;
  // GL_SAMPLES describes the framebuffer that is bound, so the window's own has to be bound before
  // asking.
  counted::glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glGetIntegerv(GL_SAMPLES, &samples);
  windowSamples_ = samples;
  GlErrors::check("renderer set-up");
}

// The members free their GL objects after this body, so the context must still be current until
// the whole destructor is done.
Renderer::~Renderer() { glDeleteSamplers(1, &worldSampler_); }

void Renderer::sceneUnloaded(Scene&) {
  batches_->forgetDeadMeshes();
  textures_->collect();
}

void Renderer::render() {
  if (beforeDrawing_) beforeDrawing_();
  stats_ = {};
  batches_->clear();
  batches_->resetStats();
  particles_->clear();
  const GraphicsQuality& quality = GraphicsQuality::current();
  // A quality change can arrive between any two frames, so the map's size is compared on each one
  // and the map rebuilt only on a difference.
  if (shadows_->size() != quality.shadowSize) shadows_ = std::make_unique<ShadowMap>(quality.shadowSize);
  if (const float wanted = std::min(static_cast<float>(quality.anisotropy), maxAnisotropy_); wanted != anisotropy_) {
    glSamplerParameterf(worldSampler_, GL_TEXTURE_MAX_ANISOTROPY_EXT, wanted);
    anisotropy_ = wanted;
  }
  std::vector<Camera*> cameras;
  std::vector<PointLight*> lamps;
  Light* light = nullptr;
  Engine::get().forEachActiveObject([&](SceneObject& object) {
    for (const auto& behaviour : object.behaviours()) {
      if (!behaviour->enabled()) continue;
      Behaviour* b = behaviour.get();
      // Each behaviour takes the first branch that matches and no other. Disabled ones were
      // skipped above, so a disabled Light leaves its place as the sun to the next one found.
      if (auto* renderer = dynamic_cast<MeshRenderer*>(b)) {
        batches_->add(*renderer);
      } else if (auto* camera = dynamic_cast<Camera*>(b)) {
        cameras.push_back(camera);
      } else if (auto* sun = dynamic_cast<Light*>(b)) {
        // The first enabled Light found is the sun; further ones are ignored.
        if (!light) light = sun;
      } else if (auto* lamp = dynamic_cast<PointLight*>(b)) {
        lamps.push_back(lamp);
      } else if (auto* emitter = dynamic_cast<ParticleSystem*>(b)) {
        particles_->add(*emitter);
      }
    }
    return true;
  });
  // Stable, so cameras of equal depth keep the order they were found in. The front one, with the
  // lowest depth, also places the listener and the shadow map.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  // Once per frame, after the last emitter is added and before any camera draws; the cameras share
  // the uploaded data.
  particles_->upload();
  if (AudioSystem* audio = Engine::get().findService<AudioSystem>(); audio && !cameras.empty()) {
    const Transform& ear = cameras.front()->transform();
    audio->setListenerPose(ear.position(), ear.forward(), ear.up());
  }

  // With no light the direction still has to be a usable unit vector for the shaders, so it points
  // straight down, and the black colour makes it contribute nothing.
  const glm::vec3 lightDir = light ? glm::normalize(light->transform().forward()) : glm::vec3(0.0f, -1.0f, 0.0f);
  const glm::vec3 lightColor = light ? light->color * light->intensity : glm::vec3(0.0f);
  // The camera check also guards the cameras.front() calls below.
  const bool shadowed = light && light->shadows && shadows_->ok() && caster_->ok() && !cameras.empty();
  const float shadowTexels = static_cast<float>(shadows_->size());

  counted::glEnable(GL_DEPTH_TEST);
  counted::glDepthFunc(GL_LEQUAL);
  counted::glEnable(GL_CULL_FACE);
  counted::glCullFace(GL_BACK);
  counted::glDisable(GL_BLEND);
  if (shadowed) {
    // One map serves all cameras and is centred for the front one, so another camera looking
    // elsewhere may see places it does not cover. The w of 0 in the view below marks a direction,
    // since sunlight has no position, and its last value is texels per world unit.
    shadows_->aim(shadowFocus(*cameras.front()), lightDir, cameras.front()->shadowReach);
    // Unchanged casters from an unchanged light: the map still holds their shadows.
    const MeshBatches::View sun{shadows_->lightViewProjection(), glm::vec4(-lightDir, 0.0f),
                                shadowTexels / shadows_->reach()};
    if (batches_->prepareCasters(sun)) {
      shadows_->begin();
      caster_->use();
      caster_->set("uLightViewProj", shadows_->lightViewProjection());
      batches_->drawCasters();
      shadows_->end();
    }
  }

  // The 3-D pass goes into the window itself only at full size in a
  // multisampled window, which needs no edge filter and alone has a depth
  // buffer; anywhere else it draws offscreen.
  const glm::ivec2 window = glm::ivec2(Input::windowSize());
  const bool direct = quality.resolutionScale >= 1.0f && windowSamples_ > 0;
  glm::ivec2 frame = window;
  bool offscreen = false;
  // A window without area, as when minimised, gets no target. Otherwise the size is rounded and
  // kept to at least one pixel: 1280x720 at 0.75 gives 960x540.
  if (!direct && window.x > 0 && window.y > 0) {
    target_->bind(glm::max(glm::ivec2(glm::round(glm::vec2(window) * quality.resolutionScale)), glm::ivec2(1)));
    offscreen = target_->ok();
    if (offscreen) frame = target_->size();
    // bind() has left the target's framebuffer bound even though it is unusable; `frame` is still
    // the window's size, so drawing goes on there.
    if (!offscreen) counted::glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  const glm::vec3 fogColor = RenderSettings::fogColor();
  const float fogDensity = RenderSettings::fogDensity();
  const std::shared_ptr<Material> sky = RenderSettings::skybox();
  // With no camera the loop below clears nothing, and the frame would show old contents. This must
  // come before the scissor test is enabled, so that it covers the whole frame.
  if (cameras.empty()) {
    glClearColor(fogColor.r, fogColor.g, fogColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  counted::glEnable(GL_SCISSOR_TEST);
  for (Camera* camera : cameras) {
    const glm::vec4 r = camera->viewport;
    const glm::vec2 f(frame);
    // The viewport is in fractions of the frame from its bottom left: (0.7, 0.7, 0.25, 0.25) of
    // 1280x720 starts at 896, 504 and measures 320x180.
    const int x = static_cast<int>(std::lround(r.x * f.x)), y = static_cast<int>(std::lround(r.y * f.y));
    const int w = static_cast<int>(std::lround(r.z * f.x)), h = static_cast<int>(std::lround(r.w * f.y));
    // Also keeps a zero height out of the aspect ratio below.
    if (w <= 0 || h <= 0 || (camera->extraView && !quality.extraViews)) continue;
    ++stats_.cameras;
    if (camera->frame > 0.0f) {
      // The border's width is a fraction of the frame's height, at least one pixel: 0.005 of 720
      // gives 4. It is painted as a larger rectangle, whose middle the camera's own picture then
      // covers.
      const int b = std::max(1, static_cast<int>(std::lround(camera->frame * f.y)));
      glScissor(x - b, y - b, w + 2 * b, h + 2 * b);
      glClearColor(kFrameColour.r, kFrameColour.g, kFrameColour.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    glViewport(x, y, w, h);
    // glClear ignores the viewport but obeys the scissor, so this keeps the clears below inside
    // this camera's rectangle.
    glScissor(x, y, w, h);
    View v = viewOf(*camera, static_cast<float>(w) / static_cast<float>(h), quality.drawDistance);
    // A mirror swaps left and right, and so the winding of what it shows.
    if (camera->mirrored) v.projection = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f)) * v.projection;
    const GLenum front = camera->mirrored ? GL_CW : GL_CCW;
    glFrontFace(front);
    const glm::mat4 viewProj = v.projection * v.view;
    // As a homogeneous point: w is 1 for an eye position and 0 for an orthographic camera, where
    // only the direction towards the viewer matters.
    const glm::vec4 viewer =
        camera->orthographic ? glm::vec4(-camera->transform().forward(), 0.0f) : glm::vec4(v.eye, 1.0f);
    // The last value is how many pixels one unit covers at distance 1: a 60 degree view 1080
    // pixels high gives 1.732 * 540, about 935. For an orthographic camera it holds at any
    // distance.
    const MeshBatches::View pass{viewProj, viewer, v.projection[1][1] * static_cast<float>(h) * 0.5f};
    const float airDensity = camera->mapView ? 0.0f : fogDensity;
    const glm::vec3 sunColor = camera->mapView ? kMapSun : lightColor;
    const Ambience ambient = camera->mapView ? Ambience{kMapAmbient, kMapAmbient, kMapAmbient}
                                             : ambienceOf(RenderSettings::ambient(), sky.get());
    const glm::vec3 skyHorizon = sky ? sky->skyHorizon : fogColor;
    const glm::vec3 skyZenith = sky ? sky->skyZenith : fogColor;
    if (camera->clearColor) {
      glClearColor(fogColor.r, fogColor.g, fogColor.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
      // Draws over what earlier cameras left: their colours stay, but their depth must go or it
      // would hide this camera's meshes.
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    const std::vector<Lamp> near = nearestLamps(lamps, shadowFocus(*camera));
    // Chosen per camera, since the lamps near one camera's focus may be absent from another's.
    lit_->choose(!near.empty(), quality.glossy, batches_->mapped());
    if (lit_->ok()) {
      lit_->forEach([&](Shader& shader) {
        shader.use();
        shader.set("uViewProj", viewProj);
        shader.set("uShadowMatrix", shadows_->textureMatrix());
        // In world units, one and a half shadow texels, so the offset grows with a coarser map:
        // texels of 0.05 give 0.075.
        shader.set("uNormalBias", shadows_->texelWorld() * 1.5f);
        shader.set("uShadowed", shadowed ? 1.0f : 0.0f);
        shader.set("uShadowTaps", static_cast<float>(quality.shadowTaps));
        shader.set("uShadowTexel", 1.0f / shadowTexels);
        shader.set("uShadowMap", 1);
        shader.set("uLightDir", lightDir);
        shader.set("uLightColor", linear(sunColor));
        shader.set("uSkyAmbient", linear(ambient.sky));
        shader.set("uHorizonAmbient", linear(ambient.horizon));
        shader.set("uGroundAmbient", linear(ambient.ground));
        shader.set("uSkyHorizon", linear(skyHorizon));
        shader.set("uSkyZenith", linear(skyZenith));
        shader.set("uExposure", RenderSettings::exposure());
        shader.set("uFogColor", linear(fogColor));
        shader.set("uFogDensity", airDensity);
        shader.set("uEye", v.eye);
        shader.set("uViewForward", camera->transform().forward());
        shader.set("uTexture", 0);
        shader.set("uNormalMap", LitShaders::kNormalUnit);
        shader.set("uOcclusionMap", LitShaders::kOcclusionUnit);
        shader.set("uMetalRoughMap", LitShaders::kMetalRoughUnit);
        if (!near.empty()) setLamps(shader, near);
      });
      // Unit 1 matches uShadowMap above, and the particle pass expects the map there too, so it
      // has to stay bound until that has drawn.
      glActiveTexture(GL_TEXTURE1);
      counted::glBindTexture(GL_TEXTURE_2D, shadows_->texture());
      // Unit 1 is left out so that the shadow map keeps its own filtering.
      for (const int unit : {0, LitShaders::kNormalUnit, LitShaders::kOcclusionUnit, LitShaders::kMetalRoughUnit}) {
        glBindSampler(static_cast<GLuint>(unit), worldSampler_);
      }
      batches_->drawOpaque(*lit_, *textures_, pass);
    }
    // Software GL rasterises what it has queued once flushed: let it start
    // on the opaque meshes while the rest of the frame is queued.
    glFlush();
    // The sky after the opaque meshes: only uncovered pixels pass the depth test.
    glFrontFace(GL_CCW);  // the sky's triangle is made in clip space
    // A camera that keeps the colours beneath it gets no sky, which would cover them.
    if (sky && camera->clearColor) sky_->draw(*sky, viewProj, v.eye, lightDir, lightColor);
    glFrontFace(front);

    counted::glEnable(GL_BLEND);
    counted::glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still hidden by opaque ones but do not hide each other. Writing must be
    // on again before the next camera, as glClear leaves depth untouched while the mask is off.
    counted::glDepthMask(GL_FALSE);
    if (lit_->ok()) batches_->drawTransparent(*lit_, *textures_, pass);
    // Released here so that particles, the edge filter and the HUD sample with their textures' own
    // settings.
    for (const int unit : {0, LitShaders::kNormalUnit, LitShaders::kOcclusionUnit, LitShaders::kMetalRoughUnit}) {
      glBindSampler(static_cast<GLuint>(unit), 0);
    }
    // Without culling, a particle's winding does not matter, even in a mirrored view.
    counted::glDisable(GL_CULL_FACE);
    // Particles take a single ambient colour, halfway between sky and horizon. They count as
    // shadowed only if the lit shaders are usable, because only that branch binds the shadow map.
    particles_->draw(v.view, v.projection,
                     {lightDir, linear(sunColor), linear(glm::mix(ambient.sky, ambient.horizon, 0.5f)),
                      linear(fogColor), airDensity, RenderSettings::exposure(), shadowed && lit_->ok(),
                      shadows_->textureMatrix()});
    counted::glEnable(GL_CULL_FACE);
    counted::glDepthMask(GL_TRUE);
    counted::glDisable(GL_BLEND);
  }
  // The last camera may have been mirrored. Culling is still on, so the edge filter's
  // counter-clockwise triangle would vanish under GL_CW; an enabled scissor test would likewise
  // clip the blit in present().
  glFrontFace(GL_CCW);
  counted::glDisable(GL_SCISSOR_TEST);
  if (offscreen) target_->present(window, quality.edgeFilter);
  // Back to the full window for the HUD, since the cameras and the edge filter set smaller
  // viewports.
  glViewport(0, 0, window.x, window.y);
  counted::glBindVertexArray(0);

  if (const Canvas* canvas = Engine::get().findService<Canvas>()) {
    stats_.uiQuads = ui_->draw(*canvas, *textures_, glm::vec2(window));
  }
  stats_.drawCalls = batches_->stats().drawCalls;
  stats_.objects = batches_->stats().objects;
  stats_.triangles = batches_->stats().triangles;
  // The particles of the frame, counted once however many cameras drew them.
  stats_.particles = particles_->count();
  GlErrors::check("frame");
  glFlush();  // all of it drawing, while the next frame updates
}

}  // namespace platform
