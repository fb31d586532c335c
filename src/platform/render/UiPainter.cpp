/*
 * Draws a canvas's images, texts and focus ring as quads with one shader. draw() walks the draw
 * list; the methods for each kind of element call useTexture() before add(), which appends four
 * vertices in window pixels. Consecutive quads with one texture form a run, and flush() uploads
 * all vertices at once and draws the runs in order, so later elements cover earlier ones. canvas_
 * and textures_ are borrowed from the arguments of draw(), and the helpers rely on them being set.
 */
#include "platform/render/UiPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/GlCounters.h"
#include "platform/render/Shader.h"
#include "platform/render/TextureCache.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace platform {
namespace {
// Positions come in window pixels with y down: in an 800 by 600 window (400, 150) becomes clip (0,
// 0.5). The four attributes are the floats of a Vertex, in the order add() fills them.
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

// The mode travels as a float, so each test sits halfway between whole numbers: 0 is a textured
// quad, 1 a glyph, 2 the shine, 3 an outlined glyph. vLocal and vHalf are window pixels, so the
// rounded-corner distance d fades alpha over one pixel. A negative vShape.y switches the radial
// cut off; 0.25 keeps the quarter from twelve to three o'clock, as a point straight right of the
// centre has turn 0.25.
const char* kFragment = R"(#version 330 core
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec2 vHalf;
in vec3 vShape;  // corner radius, radial fill or shine position, mode
out vec4 fragColor;
const float kTurn = 6.2831853;

float coverage(vec2 uv) { return texture(uTexture, uv).r; }

void main() {
  float radius = vShape.x;
  float mode = vShape.z;
  vec4 color = vColor;
  if (mode < 0.5) {
    color *= texture(uTexture, vUv);
  } else if (mode < 1.5) {
    color.a *= coverage(vUv);
  } else if (mode < 2.5) {
    // A soft diagonal band across the button.
    float across = (vLocal.x / max(vHalf.x, 1.0) + 0.5 * vLocal.y / max(vHalf.y, 1.0)) * 0.5 + 0.5;
    color.a *= max(0.0, 1.0 - abs(across - vShape.y) / 0.12);
  } else {
    // Text with a dark rim: the atlas carries, beside the coverage, the most
    // coverage around each texel (see withRim).
    vec2 fillRim = texture(uTexture, vUv).rg;
    float fill = fillRim.r;
    float rim = max(fillRim.g, fill);
    color = vec4(mix(vec3(0.0), color.rgb, fill / max(rim, 0.001)), color.a * rim * mix(0.85, 1.0, fill));
  }
  if (radius > 0.0) {
    vec2 q = abs(vLocal) - (vHalf - radius);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    color.a *= clamp(0.5 - d, 0.0, 1.0);
  }
  if (mode < 0.5 && vShape.y >= 0.0) {
    // Radial fill, clockwise from twelve o'clock (y runs down).
    float turn = fract(atan(vLocal.x, -vLocal.y) / kTurn + 1.0);
    if (turn > vShape.y) discard;
  }
  if (color.a <= 0.0) discard;
  fragColor = color;
}
)";

// Sizes the shared index buffer, so no run may hold more quads; add() closes a run that reaches
// it.
constexpr int kMaxQuadsPerBatch = 16384;
constexpr float kShineSweep = 0.4f;  // the part of the shine cycle the band is moving

// Coverage in red; in green the most coverage on a ring half the glyph
// padding wide around each texel, the outline of outlined text. Found once
// here rather than with eight taps for every pixel of every frame.
std::vector<std::uint8_t> withRim(const FontAtlas& atlas, const std::vector<std::uint8_t>& alpha) {
  // A size mismatch yields no texels, and atlasTexture() then allocates the texture without
  // pixels.
  if (alpha.size() != static_cast<std::size_t>(atlas.width) * static_cast<std::size_t>(atlas.height)) return {};
  constexpr float kReach = FontAtlas::kPadding * 0.5f;
  static_assert(kReach <= 1.0f, "the empty-neighbourhood shortcut looks one texel around");
  // Texel centres sit at whole offsets from each other, so every texel's tap
  // in a direction reads the same four neighbours with the same bilinear
  // weights, as the sampler would.
  struct Tap {
    int dx, dy;
    float u, v;
  };
  std::array<Tap, 8> taps{};
  for (int k = 0; k < 8; ++k) {
    const float a = static_cast<float>(k) * 6.2831853f / 8.0f;
    const float ox = std::cos(a) * kReach, oy = std::sin(a) * kReach;
    // floor() rather than a cast, since offsets go negative: with a reach of 1, -0.707 gives dx -1
    // and u 0.293, keeping the weights within 0..1.
    const int dx = static_cast<int>(std::floor(ox)), dy = static_cast<int>(std::floor(oy));
    taps[static_cast<std::size_t>(k)] = {dx, dy, ox - static_cast<float>(dx), oy - static_cast<float>(dy)};
  }
  const int w = atlas.width, h = atlas.height;
  const auto at = [&](int tx, int ty) {
    tx = std::clamp(tx, 0, w - 1);
    ty = std::clamp(ty, 0, h - 1);
    return alpha[static_cast<std::size_t>(ty) * w + tx] / 255.0f;
  };
  std::vector<std::uint8_t> out(alpha.size() * 2);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * w + x;
      out[i * 2] = alpha[i];
      // Most of an atlas is empty space between glyphs.
      bool empty = true;
      for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, h - 1) && empty; ++ny) {
        for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, w - 1) && empty; ++nx) {
          empty = alpha[static_cast<std::size_t>(ny) * w + nx] == 0;
        }
      }
      // Green is already 0 from the vector's construction. With a reach of 1 a tap may touch x +
      // 2, but with weight 0, so the nine texels checked decide the result.
      if (empty) continue;
      float rim = 0.0f;
      for (const Tap& t : taps) {
        const int x0 = x + t.dx, y0 = y + t.dy;
        const float top = at(x0, y0) * (1 - t.u) + at(x0 + 1, y0) * t.u;
        const float bottom = at(x0, y0 + 1) * (1 - t.u) + at(x0 + 1, y0 + 1) * t.u;
        rim = std::max(rim, top * (1 - t.v) + bottom * t.v);
      }
      out[i * 2 + 1] = static_cast<std::uint8_t>(std::lround(rim * 255.0f));
    }
  }
  return out;
}

// Shifts the centre to the origin, turns, and shifts back; the product applies right to left.
// Turning (20, 10) by 90 degrees about (10, 10) gives (10, 20), which is below the centre on
// screen.
glm::mat3 rotationAbout(glm::vec2 centre, float degrees) {
  const float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
  // Columns of an affine 2D map; clockwise on screen since y runs down.
  const glm::mat3 turn(c, s, 0.0f, -s, c, 0.0f, 0.0f, 0.0f, 1.0f);
  const glm::mat3 to(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, centre.x, centre.y, 1.0f);
  const glm::mat3 from(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, -centre.x, -centre.y, 1.0f);
  return to * turn * from;
}

}  // namespace

glm::vec2 UiPainter::Placement::toWindow(glm::vec2 canvasPoint) const {
  return canvas->toWindow(glm::vec2(rotation * glm::vec3(canvasPoint, 1.0f)));
}

UiPainter::UiPainter() : shader_(std::make_unique<Shader>("hud", kVertex, kFragment)) {
  glGenVertexArrays(1, &vao_);
  counted::glBindVertexArray(vao_);
  glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  for (GLuint i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(i);
    // Each attribute takes four floats, so a Vertex must stay tightly packed in shader order. The
    // pointers also capture buffer_, which has to be bound by now.
    glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(i * 4 * sizeof(float)));
  }
  std::vector<unsigned> order;
  order.reserve(kMaxQuadsPerBatch * 6);
  for (unsigned q = 0; q < kMaxQuadsPerBatch; ++q) {
    const unsigned b = q * 4;
    // Two triangles a quad, over corners 0 1 2 and 0 2 3; quad 1 gets 4 5 6 4 6 7.
    order.insert(order.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  glGenBuffers(1, &indices_);
  // The vertex array remembers this binding, so it must still be bound here, and draw() need not
  // bind the indices again.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(order.size() * sizeof(unsigned)), order.data(),
               GL_STATIC_DRAW);
  counted::glBindVertexArray(0);

  // One white texel lets plain colours go through the textured path: colour times white is the
  // colour.
  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  counted::glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The atlas and white textures set no filter of their own, and GL's default one wants mipmaps
  // they lack; this sampler makes them usable.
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
  for (auto& [id, atlas] : atlases_) glDeleteTextures(1, &atlas.texture);
}

int UiPainter::draw(const Canvas& canvas, TextureCache& textures, glm::vec2 window) {
  if (!shader_->ok()) return 0;
  canvas_ = &canvas;
  textures_ = &textures;
  quads_ = 0;
  counted::glDisable(GL_DEPTH_TEST);
  counted::glDisable(GL_CULL_FACE);
  counted::glEnable(GL_BLEND);
  counted::glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  shader_->use();
  shader_->set("uWindow", window);
  shader_->set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, sampler_);
  counted::glBindVertexArray(vao_);
  // 0 is no texture's name, so the next call cannot mistake last frame's texture for the current
  // one. Nothing is pending yet, so no run is recorded.
  texture_ = 0;
  useTexture(white_);
  for (UiElement* element : canvas.drawList()) {
    const Placement placement = placementOf(*element);
    if (const auto* image = dynamic_cast<const Image*>(element)) {
      drawImage(*image, placement);
    } else if (const auto* text = dynamic_cast<const Text*>(element)) {
      drawText(*text, placement);
    }
  }
  if (const auto* navigator = Engine::get().findService<FocusNavigator>()) {
    if (const Button* focused = navigator->ringTarget()) {
      drawFocusRing(*focused, placementOf(*focused), navigator->ringColourNow());
    }
  }
  flush();
  // Must follow flush(), whose runs name atlas textures.
  releaseIdleAtlases();
  // A sampler overrides the parameters of whatever texture sits on unit 0; left bound, it would
  // replace the repeat that the clouds in SkyPass rely on.
  glBindSampler(0, 0);
  counted::glBindVertexArray(0);
  counted::glDisable(GL_BLEND);
  counted::glEnable(GL_DEPTH_TEST);
  return quads_;
}

// Climbs from the element to the root, putting each ancestor's turn on the left, so the element's
// own turn is applied first and its parents carry the result round.
UiPainter::Placement UiPainter::placementOf(const UiElement& element) const {
  Placement placement{canvas_};
  for (const UiElement* e = &element; e; e = e->parentElement()) {
    if (e->rotation != 0.0f) placement.rotation = rotationAbout(e->pivotPoint(), e->rotation) * placement.rotation;
  }
  return placement;
}

void UiPainter::drawImage(const Image& image, const Placement& placement) {
  const glm::vec4 color = image.drawColor();
  if (color.a <= 0.0f || (image.fillMethod != Image::Fill::None && image.fillAmount() <= 0.0f)) return;
  // A missing sprite, or one without pixels, falls back to white and shows as a plain coloured
  // box.
  const GLuint texture = image.sprite ? textures_->get(image.sprite) : 0;
  useTexture(texture ? texture : white_);
  const Image::Visible part = image.visiblePart();
  // The first rectangle is the part to show, the second the whole element. Corner rounding and the
  // radial angle are measured from the whole, so a partial fill does not move them.
  Quad quad{part.rect, part.uv, color, image.canvasRect(), image.cornerRadius};
  if (image.fillMethod == Image::Fill::Radial) quad.shape = image.radialDegrees() / 360.0f;
  if (texture && image.sprite->slice > 0) {
    addSliced(quad, *image.sprite, placement);
  } else {
    add(quad, placement);
  }

  const auto* button = dynamic_cast<const Button*>(&image);
  const float phase = button && button->shine ? button->shinePhase() : 1.0f;
  if (phase < kShineSweep) {
    useTexture(white_);
    Quad band{quad.frame, {0, 0, 1, 1}, glm::vec4(1.0f, 1.0f, 1.0f, 0.45f), quad.frame, image.cornerRadius};
    // The shader's position across the button runs from -0.25 at the top left to 1.25 at the
    // bottom right. Phase 0 puts the band at -0.3, 0.2 at 0.5 and nearly 0.4 at 1.3, just past
    // both ends.
    band.shape = phase / kShineSweep * 1.6f - 0.3f;
    band.mode = kShine;
    add(band, placement);
  }
}

// A frame just outside the button, breathing so the eye finds it.
void UiPainter::drawFocusRing(const Button& button, const Placement& placement, glm::vec3 ringColour) {
  constexpr float kGap = 5.0f, kWidth = 5.0f;
  const float glow = 0.9f + 0.1f * std::sin(static_cast<float>(Time::unscaledTime()) * 6.0f);
  const glm::vec4 colour{ringColour, glow};
  const glm::vec4 r = button.canvasRect();
  const float x0 = r.x - kGap - kWidth, y0 = r.y - kGap - kWidth;
  const float w = r.z + 2.0f * (kGap + kWidth), h = r.w + 2.0f * (kGap + kWidth);
  useTexture(white_);
  // The side bars leave the corners to the top and bottom ones, as overlapping translucent bars
  // would look denser there. A button at (100, 100) sized 200 by 50 gets a ring from (90, 90), 220
  // by 70, with sides 60 high.
  const glm::vec4 bars[] = {{x0, y0, w, kWidth},
                            {x0, y0 + h - kWidth, w, kWidth},
                            {x0, y0 + kWidth, kWidth, h - 2.0f * kWidth},
                            {x0 + w - kWidth, y0 + kWidth, kWidth, h - 2.0f * kWidth}};
  for (const glm::vec4& bar : bars) add(Quad{bar, {0, 0, 1, 1}, colour, bar, 0.0f}, placement);
}

void UiPainter::drawText(const Text& text, const Placement& placement) {
  if (text.text.empty() || text.color.a <= 0.0f) return;
  const float scale = canvas_->scale();
  const glm::vec4 r = text.canvasRect();
  // Layout works in window pixels, without the placement's rotation, which comes in with add().
  const glm::vec2 corner = canvas_->toWindow(glm::vec2(r.x, r.y));
  const TextLayout layout = Font::layout(text, glm::vec4(corner, glm::vec2(r.z, r.w) * scale), scale);
  if (!layout.atlas || layout.quads.empty()) return;
  const FontAtlas& atlas = *layout.atlas;
  const glm::vec2 texel = 1.0f / glm::vec2(atlas.width, atlas.height);
  useTexture(atlasTexture(layout.atlas));
  // Outlined glyphs grow into half the padding, and the rim samples the
  // other half, so no neighbouring glyph bleeds in.
  const float grow = text.outline ? FontAtlas::kPadding * 0.5f : 0.0f;
  for (const GlyphQuad& glyph : layout.quads) {
    const glm::vec2 lo = glm::vec2(glyph.rect.x, glyph.rect.y) - grow;
    const glm::vec2 hi = glm::vec2(glyph.rect.x + glyph.rect.z, glyph.rect.y + glyph.rect.w) + grow;
    // Back to canvas units, because add() turns the point and maps it to the window itself.
    const glm::vec2 a = canvas_->toCanvas(lo), b = canvas_->toCanvas(hi);
    // With one texel to a pixel, growing the box and the uv by the same number keeps the glyph's
    // size on screen.
    Quad quad{{a, b - a}, glyph.uv + glm::vec4(-texel * grow, texel * grow), text.color, {a, b - a}};
    quad.mode = text.outline ? kOutlinedGlyph : kGlyph;
    add(quad, placement);
  }
}

GLuint UiPainter::atlasTexture(const std::shared_ptr<const FontAtlas>& atlas) {
  const std::uint64_t frame = Time::frameCount();
  auto it = atlases_.find(atlas->id);
  if (it != atlases_.end()) {
    it->second.drawn = frame;
    return it->second.texture;
  }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  // Binding here does not disturb quads already added, as flush() binds each run's texture itself.
  counted::glBindTexture(GL_TEXTURE_2D, texture);
  // Rows are two bytes a texel and unpadded: an atlas 5 wide has 10 bytes a row, where the default
  // alignment would expect 12.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const std::vector<std::uint8_t> texels = withRim(*atlas, Font::pixels(*atlas));
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, atlas->width, atlas->height, 0, GL_RG, GL_UNSIGNED_BYTE,
               texels.empty() ? nullptr : texels.data());
  atlases_.emplace(atlas->id, Atlas{texture, frame});
  return texture;
}

void UiPainter::releaseIdleAtlases() {
  const std::uint64_t frame = Time::frameCount();
  for (auto it = atlases_.begin(); it != atlases_.end();) {
    // An atlas drawn this frame has an age of 0 and stays. One released and then drawn again is
    // uploaded afresh by atlasTexture().
    if (frame - it->second.drawn <= kAtlasIdleFrames) {
      ++it;
      continue;
    }
    glDeleteTextures(1, &it->second.texture);
    it = atlases_.erase(it);
  }
}

// Nine quads over the whole element: the corners and edges at their
// painted size (shrunk alike on an element too small for them), the middle
// stretched; each cut to the part a straight fill shows.
void UiPainter::addSliced(const Quad& quad, const Sprite& sprite, const Placement& placement) {
  const glm::vec4 whole = quad.frame, shown = quad.rect;
  const auto edge = static_cast<float>(sprite.slice);
  const glm::vec2 size(static_cast<float>(sprite.width), static_cast<float>(sprite.height));
  // Each axis is limited by itself: slice 16 on an element 100 by 12 gives cuts of 16 and 6, so
  // opposite edges do not cross.
  const glm::vec2 cut = glm::min(glm::vec2(edge), glm::vec2(whole.z, whole.w) * 0.5f);
  const float xs[4] = {whole.x, whole.x + cut.x, whole.x + whole.z - cut.x, whole.x + whole.z};
  const float ys[4] = {whole.y, whole.y + cut.y, whole.y + whole.w - cut.y, whole.y + whole.w};
  const float us[4] = {0.0f, edge / size.x, 1.0f - edge / size.x, 1.0f};
  const float vs[4] = {0.0f, edge / size.y, 1.0f - edge / size.y, 1.0f};
  // The stretch of [a0, a1] onto [b0, b1], at x.
  const auto along = [](float x, float a0, float a1, float b0, float b1) {
    return a1 > a0 ? b0 + (x - a0) / (a1 - a0) * (b1 - b0) : b0;
  };
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const float x0 = std::max(xs[column], shown.x), x1 = std::min(xs[column + 1], shown.x + shown.z);
      const float y0 = std::max(ys[row], shown.y), y1 = std::min(ys[row + 1], shown.y + shown.w);
      // Drops pieces the fill hides, and a middle the corners leave no room for.
      if (x1 <= x0 || y1 <= y0) continue;
      Quad piece = quad;
      piece.rect = {x0, y0, x1 - x0, y1 - y0};
      // uvRect holds two corners, not a size. For a sprite 64 wide with slice 16, on an element
      // 200 wide and filled to 100, the middle column ends at u = 0.25 + 84 / 168 * 0.5 = 0.5.
      piece.uvRect = {along(x0, xs[column], xs[column + 1], us[column], us[column + 1]),
                      along(y0, ys[row], ys[row + 1], vs[row], vs[row + 1]),
                      along(x1, xs[column], xs[column + 1], us[column], us[column + 1]),
                      along(y1, ys[row], ys[row + 1], vs[row], vs[row + 1])};
      add(piece, placement);
    }
  }
}

void UiPainter::add(const Quad& quad, const Placement& placement) {
  const float scale = canvas_->scale();
  const glm::vec2 half = glm::vec2(quad.frame.z, quad.frame.w) * 0.5f * scale;
  const glm::vec2 centre = glm::vec2(quad.frame.x, quad.frame.y) + glm::vec2(quad.frame.z, quad.frame.w) * 0.5f;
  // This order must match the index pattern built in the constructor.
  const glm::vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const glm::vec2 c : corners) {
    const glm::vec2 point = glm::vec2(quad.rect.x, quad.rect.y) + c * glm::vec2(quad.rect.z, quad.rect.w);
    const glm::vec2 uv = glm::mix(glm::vec2(quad.uvRect.x, quad.uvRect.y), glm::vec2(quad.uvRect.z, quad.uvRect.w), c);
    // The local position stays unrotated and in window pixels, so the shader can round corners and
    // measure angles along the element's own axes.
    vertices_.push_back({placement.toWindow(point), uv, quad.color, (point - centre) * scale, half, quad.radius * scale,
                         quad.shape, static_cast<float>(quad.mode), 0.0f});
  }
  ++quads_;
  if (vertices_.size() - runStart_ >= static_cast<std::size_t>(kMaxQuadsPerBatch) * 4) endRun();
}

void UiPainter::useTexture(GLuint texture) {
  if (texture == texture_) return;
  // Must come before the change, since endRun() files the pending vertices under the old texture_.
  endRun();
  texture_ = texture;
}

void UiPainter::endRun() {
  if (vertices_.size() > runStart_) runs_.push_back({texture_, runStart_, vertices_.size() - runStart_});
  runStart_ = vertices_.size();
}

// The whole frame's quads go to the driver in one upload: one a run kept a
// copy of its own until the frame was drawn.
void UiPainter::flush() {
  endRun();
  if (!vertices_.empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
  }
  for (const Run& run : runs_) {
    counted::glBindTexture(GL_TEXTURE_2D, run.texture);
    // Indices start at 0 for each run, and the base vertex shifts them to its first one. Four
    // vertices take six indices: 8 give 12.
    counted::glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(run.vertices / 4 * 6), GL_UNSIGNED_INT,
                                      nullptr, static_cast<GLint>(run.first));
  }
  vertices_.clear();
  runs_.clear();
  runStart_ = 0;
}

}  // namespace platform
