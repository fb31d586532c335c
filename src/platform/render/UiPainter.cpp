#include "platform/render/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Shader.h"
#include "platform/render/TextureCache.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace platform {
namespace {
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec4 aPositionUv;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 aLocalHalf;
layout(location = 3) in vec4 aShape;
uniform vec2 uWindow;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec2 vHalf;
out vec3 vShape;
void main() {
  vUv = aPositionUv.zw;
  vColor = aColor;
  vLocal = aLocalHalf.xy;
  vHalf = aLocalHalf.zw;
  vShape = aShape.xyz;
  vec2 clip = aPositionUv.xy / uWindow * 2.0 - 1.0;
  gl_Position = vec4(clip.x, -clip.y, 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
precision mediump float;
uniform sampler2D uTexture;
uniform float uShine;
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec2 vHalf;
in vec3 vShape;  // corner radius, radial fill (negative: none), mode
out vec4 fragColor;
const float kTurn = 6.2831853;
void main() {
  float radius = vShape.x;
  float mode = vShape.z;
  vec4 color = vColor;
  if (mode < 0.5) {
    color *= texture(uTexture, vUv);
  } else if (mode < 1.5) {
    color.a *= texture(uTexture, vUv).r;
  } else {
    // A soft diagonal band sweeping left to right.
    float across = (vLocal.x / max(vHalf.x, 1.0) + 0.5 * vLocal.y / max(vHalf.y, 1.0)) * 0.5 + 0.5;
    color.a *= max(0.0, 1.0 - abs(across - uShine) / 0.12);
  }
  if (radius > 0.0) {
    vec2 q = abs(vLocal) - (vHalf - radius);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    color.a *= clamp(0.5 - d, 0.0, 1.0);
  }
  if (vShape.y >= 0.0) {
    // Radial fill from the bottom, clockwise on screen (y runs down).
    float turn = fract(atan(-vLocal.x, vLocal.y) / kTurn + 1.0);
    if (turn > vShape.y) discard;
  }
  if (color.a <= 0.0) discard;
  fragColor = color;
}
)";

constexpr int kMaxQuadsPerBatch = 16384;
constexpr float kShinePeriod = 2.5f;  // seconds per sweep, pause included

glm::mat3 rotationAbout(glm::vec2 centre, float degrees) {
  const float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
  // Columns of an affine 2D map; clockwise on screen since y runs down.
  const glm::mat3 turn(c, s, 0.0f, -s, c, 0.0f, 0.0f, 0.0f, 1.0f);
  const glm::mat3 to(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, centre.x, centre.y, 1.0f);
  const glm::mat3 from(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, -centre.x, -centre.y, 1.0f);
  return to * turn * from;
}

// Roots of both loaded scenes in scene order; a root's sortOrder lifts its
// whole panel over lower ones.
std::vector<SceneObject*> canvasRoots() {
  std::vector<SceneObject*> roots;
  for (Scene* scene : {&Engine::get().persistentScene(), &Engine::get().activeScene()}) {
    for (SceneObject* root : scene->roots()) roots.push_back(root);
  }
  const auto order = [](const SceneObject* o) {
    const UiElement* e = o->get<UiElement>();
    return e ? e->sortOrder : 0;
  };
  std::stable_sort(roots.begin(), roots.end(), [&](const SceneObject* a, const SceneObject* b) { return order(a) < order(b); });
  return roots;
}
}  // namespace

glm::vec2 UiPainter::Placement::toWindow(glm::vec2 canvasPoint) const {
  return canvas->toWindow(glm::vec2(rotation * glm::vec3(canvasPoint, 1.0f)));
}

UiPainter::UiPainter() : shader_(std::make_unique<Shader>("hud", kVertex, kFragment)) {
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  for (GLuint i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(i * 4 * sizeof(float)));
  }
  std::vector<unsigned> order;
  order.reserve(kMaxQuadsPerBatch * 6);
  for (unsigned q = 0; q < kMaxQuadsPerBatch; ++q) {
    const unsigned b = q * 4;
    order.insert(order.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  glGenBuffers(1, &indices_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(order.size() * sizeof(unsigned)), order.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);

  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glGenSamplers(1, &sampler_);
  glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

UiPainter::~UiPainter() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &buffer_);
  glDeleteBuffers(1, &indices_);
  glDeleteTextures(1, &white_);
  glDeleteSamplers(1, &sampler_);
}

int UiPainter::draw(const Canvas& canvas, TextureCache& textures, glm::vec2 window) {
  if (!shader_->ok()) return 0;
  canvas_ = &canvas;
  textures_ = &textures;
  quads_ = 0;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  shader_->use();
  shader_->set("uWindow", window);
  shader_->set("uTexture", 0);
  shader_->set("uShine", std::fmod(static_cast<float>(Time::unscaledTime()), kShinePeriod) / kShinePeriod * 1.8f - 0.4f);
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, sampler_);
  glBindVertexArray(vao_);
  texture_ = white_;
  glBindTexture(GL_TEXTURE_2D, texture_);
  for (SceneObject* root : canvasRoots()) visit(*root);
  flush();
  glBindSampler(0, 0);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  return quads_;
}

void UiPainter::visit(SceneObject& object) {
  if (!object.activeSelf()) return;
  for (const auto& behaviour : object.behaviours()) {
    if (!behaviour->enabled()) continue;
    if (const auto* image = dynamic_cast<const Image*>(behaviour.get())) {
      drawImage(*image, placementOf(*image));
    } else if (const auto* text = dynamic_cast<const Text*>(behaviour.get())) {
      drawText(*text, placementOf(*text));
    }
  }
  for (Transform* child : object.transform().children()) visit(child->object());
}

UiPainter::Placement UiPainter::placementOf(const UiElement& element) const {
  Placement placement{canvas_};
  for (const SceneObject* o = &element.object(); o; o = o->parent()) {
    const UiElement* e = o->get<UiElement>();
    if (!e || e->rotation == 0.0f) continue;
    const glm::vec4 r = e->canvasRect();
    placement.rotation = rotationAbout(glm::vec2(r.x, r.y) + e->pivot * glm::vec2(r.z, r.w), e->rotation) * placement.rotation;
  }
  return placement;
}

void UiPainter::drawImage(const Image& image, const Placement& placement) {
  glm::vec4 color = image.color;
  const auto* button = dynamic_cast<const Button*>(&image);
  if (button) {
    if (!button->interactable) {
      color *= button->disabledTint;
    } else if (button->pressed()) {
      color *= button->pressedTint;
    }
  }
  const float fill = image.fillAmount();
  if (color.a <= 0.0f || (image.fillMethod != Image::Fill::None && fill <= 0.0f)) return;
  const GLuint texture = image.sprite ? textures_->get(image.sprite) : white_;
  useTexture(texture ? texture : white_);

  const glm::vec4 frame = image.canvasRect();
  Quad quad{frame, {0.0f, 0.0f, 1.0f, 1.0f}, color, frame, image.cornerRadius};
  switch (image.fillMethod) {
    case Image::Fill::Horizontal:  // from the left
      quad.rect.z *= fill;
      quad.uvRect.z = fill;
      break;
    case Image::Fill::Vertical:  // from the bottom
      quad.rect.y += frame.w * (1.0f - fill);
      quad.rect.w *= fill;
      quad.uvRect.y = 1.0f - fill;
      break;
    case Image::Fill::Radial: quad.radial = fill; break;
    case Image::Fill::None: break;
  }
  add(quad, placement);
  if (button && button->shine && button->interactable) {
    useTexture(white_);
    add({frame, {0, 0, 1, 1}, glm::vec4(1.0f, 1.0f, 1.0f, 0.45f), frame, image.cornerRadius, -1.0f, kShine}, placement);
  }
}

void UiPainter::drawText(const Text&, const Placement&) {}

void UiPainter::add(const Quad& quad, const Placement& placement) {
  const float scale = canvas_->scale();
  const glm::vec2 half = glm::vec2(quad.frame.z, quad.frame.w) * 0.5f * scale;
  const glm::vec2 centre = glm::vec2(quad.frame.x, quad.frame.y) + glm::vec2(quad.frame.z, quad.frame.w) * 0.5f;
  const glm::vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const glm::vec2 c : corners) {
    const glm::vec2 point = glm::vec2(quad.rect.x, quad.rect.y) + c * glm::vec2(quad.rect.z, quad.rect.w);
    const glm::vec2 uv = glm::mix(glm::vec2(quad.uvRect.x, quad.uvRect.y), glm::vec2(quad.uvRect.z, quad.uvRect.w), c);
    vertices_.push_back({placement.toWindow(point), uv, quad.color, (point - centre) * scale, half,
                         quad.radius * scale, quad.radial, static_cast<float>(quad.mode), 0.0f});
  }
  ++quads_;
  if (vertices_.size() >= static_cast<std::size_t>(kMaxQuadsPerBatch) * 4) flush();
}

void UiPainter::useTexture(GLuint texture) {
  if (texture == texture_) return;
  flush();
  texture_ = texture;
  glBindTexture(GL_TEXTURE_2D, texture_);
}

void UiPainter::flush() {
  if (vertices_.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices_.size() / 4 * 6), GL_UNSIGNED_INT, nullptr);
  vertices_.clear();
}

}  // namespace platform
