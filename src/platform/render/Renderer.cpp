#include "platform/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/motion/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/GlErrors.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBatches.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticlePass.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shader.h"
#include "platform/render/ShadowMap.h"
#include "platform/render/SkyPass.h"
#include "platform/render/TextureCache.h"
#include "platform/render/UiPainter.h"
#include "platform/ui/Canvas.h"

namespace platform {
namespace {
// World-space vertices, merged per pass (see MeshBatches). Sunlight and fog
// distance are found per vertex (flat faces lose nothing), so the software
// rasteriser sets up and interpolates few values per triangle.
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;  // world to shadow map texture coordinates and depth
uniform float uNormalBias;
uniform vec2 uTexScale;
uniform vec2 uTexOffset;
uniform vec3 uLightDir;
uniform vec3 uEye;
uniform vec3 uViewForward;
out vec2 vUv;
out vec4 vColor;
out vec3 vShadow;
out vec2 vLight;  // x: how squarely the sun meets the surface, y: depth along the view (for fog)
void main() {
  vec3 normal = normalize(aNormal);
  vUv = aUv * uTexScale + uTexOffset;
  vColor = aColor;
  vShadow = (uShadowMatrix * vec4(aPosition + normal * uNormalBias, 1.0)).xyz;
  vLight = vec2(max(dot(normal, -uLightDir), 0.0), dot(aPosition - uEye, uViewForward));
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* kLitFragment = R"(#version 330 core
precision mediump float;
uniform sampler2D uTexture;
uniform mediump sampler2DShadow uShadowMap;
uniform float uTextured;
uniform float uShadowed;
uniform float uShadowTexel;  // one shadow map texel in uv
uniform float uUnlit;
uniform float uEmission;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform float uFogDensity;
in vec2 vUv;
in vec4 vColor;
in vec3 vShadow;
in vec2 vLight;
out vec4 fragColor;

float sunlight() {
  if (uShadowed < 0.5) return 1.0;
  vec3 p = vShadow;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Four filtered taps half a texel apart soften the texel steps along shadow edges.
  vec2 d = vec2(0.5 * uShadowTexel);
  return 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-d.x, -d.y), p.z)) + texture(uShadowMap, vec3(p.xy + vec2(d.x, -d.y), p.z)) +
                 texture(uShadowMap, vec3(p.xy + vec2(-d.x, d.y), p.z)) + texture(uShadowMap, vec3(p.xy + vec2(d.x, d.y), p.z)));
}

void main() {
  vec4 base = vColor;
  if (uTextured > 0.5) base *= texture(uTexture, vUv);
  vec3 rgb = base.rgb;
  if (uUnlit < 0.5) {
    float diffuse = vLight.x;
    if (diffuse > 0.0) diffuse *= sunlight();
    rgb *= uAmbient + uLightColor * diffuse + uEmission;
  }
  fragColor = vec4(mix(uFogColor, rgb, exp(-uFogDensity * max(vLight.y, 0.0))), base.a);
}
)";

const char* kCasterVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * vec4(aPosition, 1.0); }
)";

const char* kCasterFragment = R"(#version 330 core
void main() {}
)";

struct View {
  glm::mat4 view, projection;
  glm::vec3 eye;
};

View viewOf(const Camera& camera, float aspect) {
  const Transform& t = camera.transform();
  View v;
  v.eye = t.position();
  v.view = glm::mat4_cast(glm::conjugate(t.rotation())) * glm::translate(glm::mat4(1.0f), -v.eye);
  if (camera.orthographic) {
    const float h = camera.orthographicSize;
    v.projection = glm::ortho(-h * aspect, h * aspect, -h, h, camera.nearPlane, camera.farPlane);
  } else {
    v.projection = glm::perspective(glm::radians(camera.fieldOfView), aspect, camera.nearPlane, camera.farPlane);
  }
  return v;
}

// Where the shadow map centres: on the ground ahead of the main camera.
glm::vec3 shadowFocus(const Camera& camera) {
  const glm::vec3 eye = camera.transform().position();
  const glm::vec3 forward = camera.transform().forward();
  float ahead = ShadowMap::kReach * 0.35f;
  if (forward.y < -1e-3f) ahead = std::min(ahead, eye.y / -forward.y);
  return eye + forward * std::max(ahead, 0.0f);
}
}  // namespace

Renderer::Renderer()
    : textures_(std::make_unique<TextureCache>()),
      batches_(std::make_unique<MeshBatches>()),
      shadows_(std::make_unique<ShadowMap>()),
      sky_(std::make_unique<SkyPass>()),
      particles_(std::make_unique<ParticlePass>()),
      ui_(std::make_unique<UiPainter>()),
      lit_(std::make_unique<Shader>("lit", kLitVertex, kLitFragment)),
      caster_(std::make_unique<Shader>("shadow caster", kCasterVertex, kCasterFragment)) {
  glGenSamplers(1, &worldSampler_);
  glSamplerParameteri(worldSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glSamplerParameteri(worldSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(worldSampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glSamplerParameteri(worldSampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
  GlErrors::check("renderer set-up");
}

Renderer::~Renderer() { glDeleteSamplers(1, &worldSampler_); }

void Renderer::sceneUnloaded(Scene&) {
  batches_->forgetDeadMeshes();
  textures_->collect();
}

void Renderer::render() {
  stats_ = {};
  batches_->clear();
  batches_->resetStats();
  particles_->clear();
  std::vector<Camera*> cameras;
  Light* light = nullptr;
  Engine::get().forEachActiveObject([&](SceneObject& object) {
    for (const auto& behaviour : object.behaviours()) {
      if (!behaviour->enabled()) continue;
      Behaviour* b = behaviour.get();
      if (auto* renderer = dynamic_cast<MeshRenderer*>(b)) {
        batches_->add(*renderer);
      } else if (auto* camera = dynamic_cast<Camera*>(b)) {
        cameras.push_back(camera);
      } else if (auto* sun = dynamic_cast<Light*>(b)) {
        if (!light) light = sun;
      } else if (auto* emitter = dynamic_cast<ParticleSystem*>(b)) {
        particles_->add(*emitter);
      }
    }
    return true;
  });
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  particles_->upload();
  if (AudioSystem* audio = Engine::get().findService<AudioSystem>(); audio && !cameras.empty()) {
    const Transform& ear = cameras.front()->transform();
    audio->setListenerPose(ear.position(), ear.forward(), ear.up());
  }

  const glm::vec3 lightDir = light ? glm::normalize(light->transform().forward()) : glm::vec3(0.0f, -1.0f, 0.0f);
  const glm::vec3 lightColor = light ? light->color * light->intensity : glm::vec3(0.0f);
  const bool shadowed = light && light->shadows && shadows_->ok() && caster_->ok() && !cameras.empty();

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  if (shadowed) {
    shadows_->aim(shadowFocus(*cameras.front()), lightDir);
    // Unchanged casters from an unchanged light: the map still holds their shadows.
    const MeshBatches::View sun{shadows_->lightViewProjection(), glm::vec4(-lightDir, 0.0f),
                                ShadowMap::kSize / ShadowMap::kReach};
    if (batches_->prepareCasters(sun)) {
      shadows_->begin();
      caster_->use();
      caster_->set("uLightViewProj", shadows_->lightViewProjection());
      batches_->drawCasters();
      shadows_->end();
    }
  }

  const glm::vec2 window = Input::windowSize();
  const glm::vec3 fogColor = RenderSettings::fogColor();
  const float fogDensity = RenderSettings::fogDensity();
  const std::shared_ptr<Material> sky = RenderSettings::skybox();
  if (cameras.empty()) {
    glClearColor(fogColor.r, fogColor.g, fogColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  glEnable(GL_SCISSOR_TEST);
  for (Camera* camera : cameras) {
    const glm::vec4 r = camera->viewport;
    const int x = static_cast<int>(std::lround(r.x * window.x)), y = static_cast<int>(std::lround(r.y * window.y));
    const int w = static_cast<int>(std::lround(r.z * window.x)), h = static_cast<int>(std::lround(r.w * window.y));
    if (w <= 0 || h <= 0) continue;
    ++stats_.cameras;
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    const View v = viewOf(*camera, static_cast<float>(w) / static_cast<float>(h));
    const glm::mat4 viewProj = v.projection * v.view;
    const glm::vec4 viewer =
        camera->orthographic ? glm::vec4(-camera->transform().forward(), 0.0f) : glm::vec4(v.eye, 1.0f);
    const MeshBatches::View pass{viewProj, viewer, v.projection[1][1] * static_cast<float>(h) * 0.5f};
    if (camera->clearColor) {
      glClearColor(fogColor.r, fogColor.g, fogColor.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    if (lit_->ok()) {
      lit_->use();
      lit_->set("uViewProj", viewProj);
      lit_->set("uShadowMatrix", shadows_->textureMatrix());
      lit_->set("uNormalBias", shadows_->texelWorld() * 1.5f);
      lit_->set("uShadowed", shadowed ? 1.0f : 0.0f);
      lit_->set("uShadowTexel", 1.0f / ShadowMap::kSize);
      lit_->set("uTexture", 0);
      lit_->set("uShadowMap", 1);
      lit_->set("uLightDir", lightDir);
      lit_->set("uLightColor", lightColor);
      lit_->set("uAmbient", RenderSettings::ambient());
      lit_->set("uFogColor", fogColor);
      lit_->set("uFogDensity", fogDensity);
      lit_->set("uEye", v.eye);
      lit_->set("uViewForward", camera->transform().forward());
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, shadows_->texture());
      glBindSampler(0, worldSampler_);
      batches_->drawOpaque(*lit_, *textures_, pass);
    }
    // Software GL rasterises what it has queued once flushed: let it start
    // on the opaque meshes while the rest of the frame is queued.
    glFlush();
    // The sky after the opaque meshes: only uncovered pixels pass the depth test.
    if (sky && camera->clearColor) sky_->draw(*sky, viewProj, v.eye, lightDir, lightColor);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (lit_->ok()) {
      lit_->use();
      batches_->drawTransparent(*lit_, *textures_, pass);
    }
    glBindSampler(0, 0);
    glDisable(GL_CULL_FACE);
    particles_->draw(v.view, v.projection, fogColor, fogDensity);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, static_cast<int>(window.x), static_cast<int>(window.y));
  glBindVertexArray(0);

  if (const Canvas* canvas = Engine::get().findService<Canvas>()) {
    stats_.uiQuads = ui_->draw(*canvas, *textures_, window);
  }
  stats_.drawCalls = batches_->stats().drawCalls;
  stats_.objects = batches_->stats().objects;
  stats_.triangles = batches_->stats().triangles;
  stats_.particles = particles_->count();
  GlErrors::check("frame");
}

}  // namespace platform
