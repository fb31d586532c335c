/*
 * Paints interface pictures from signed distance functions. A factory method makes a Painter,
 * fills shapes into it from the back layer to the front, and has sprite() convert the float
 * colours to RGBA8. Coordinates are fractions of the sprite's width with y growing downwards;
 * shapes are joined with min, intersected with max and cut out with max of a negated distance. The
 * soft ring alone bypasses the Painter and leaves a function that makes its pixels on demand. In a
 * headless run a Painter holds no pixels, so its sprites have a size and an empty `rgba`.
 */
#include "platform/ui/SpriteFactory.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/ui/Sprite.h"

namespace platform {
namespace {
using glm::vec2;
using glm::vec4;

// Signed distance in pixels: negative inside the shape.
using Shape = std::function<float(vec2)>;

float box(vec2 p, vec2 centre, vec2 half, float radius) {
  // abs folds the four corners into one, and q is measured from the centre of that corner's curve.
  // With half (0.3, 0.2) and radius 0.05, a point 0.4 right of the centre has q = (0.15, -0.15)
  // and a distance of 0.15 - 0.05 = 0.1. The radius must not exceed the smaller half size.
  const vec2 q = glm::abs(p - centre) - half + vec2(radius);
  return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float disc(vec2 p, vec2 centre, float radius) { return glm::length(p - centre) - radius; }

float capsule(vec2 p, vec2 a, vec2 b, float radius) {
  const vec2 pa = p - a, ba = b - a;
  // How far along a to b the nearest point lies; the clamp gives the round ends. a and b must
  // differ, or this divides zero by zero.
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - radius;
}

float polygon(vec2 p, const std::vector<vec2>& v) {
  // d keeps the smallest squared distance to an edge, so a single root at the end is enough. The
  // outline closes itself (j starts at the last point), may run either way round, and must not be
  // empty or repeat a point in succession.
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const vec2 e = v[j] - v[i], w = p - v[i];
    const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    // Counts edges crossed by a ray going right from p; each crossing flips the sign, so an odd
    // count means inside. An edge includes its upper end on screen (smaller y) and excludes the
    // other, so a corner level with p is not counted twice and a level edge never counts.
    const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

// Straight-alpha RGBA layers painted over each other.
class Painter {
 public:
  // A headless run draws nothing: its pictures keep their size, not their pixels.
  Painter(int width, int height)
      : width_(std::max(width, 1)),
        height_(std::max(height, 1)),
        pixels_(Application::headless() ? 0 : static_cast<std::size_t>(width_) * height_, vec4(0.0f)) {}

  // Shapes are given in units of the sprite's width (0..1 across). They
  // never change faster than the distance from them (true of distances and
  // of their min, max and abs), so a block whose centre is far enough out
  // or in is all empty or all covered without looking at each pixel.
  void fill(const Shape& shape, vec4 color) {
    if (pixels_.empty()) return;
    constexpr int kBlock = 8;
    // About 5.45 pixels: 3.5 * 1.414 to the far pixel centres and half a pixel of soft edge.
    // Blocks cut short at the right or bottom are smaller, so it holds for them too.
    const float reach = (kBlock - 1) * 0.5f * std::sqrt(2.0f) + 0.5f;  // block centre to its far pixels, plus the edge
    const float unit = static_cast<float>(width_);
    for (int by = 0; by < height_; by += kBlock) {
      for (int bx = 0; bx < width_; bx += kBlock) {
        const int ex = std::min(bx + kBlock, width_), ey = std::min(by + kBlock, height_);
        // The block's centre, turned into sprite units for the shape and its distance back into
        // pixels. y is divided by the width as well, which keeps circles round in a sprite that is
        // not square.
        const float d = shape(vec2(bx + ex, by + ey) * 0.5f / unit) * unit;
        if (d >= reach) continue;
        if (d <= -reach) {
          coverBlock(bx, by, ex, ey, color);
          continue;
        }
        for (int y = by; y < ey; ++y) {
          for (int x = bx; x < ex; ++x) {
            // Antialiasing over one pixel: an edge through the pixel's centre gives 0.5, a centre
            // a quarter pixel inside gives 0.75, and half a pixel or more inside gives 1.
            const float coverage = std::clamp(0.5f - shape(vec2(x + 0.5f, y + 0.5f) / unit) * unit, 0.0f, 1.0f);
            if (coverage > 0.0f) over(pixel(x, y), vec4(vec3of(color), color.a * coverage));
          }
        }
      }
    }
  }
  // Paints `color` over a block it wholly covers. The pixels below are
  // mostly alike (the layer before covered them too), so each distinct one
  // is blended once: exactly what blending every pixel gives.
  void coverBlock(int bx, int by, int ex, int ey, vec4 color) {
    // -1 lies outside the range of colours, so the first pixel is blended and not taken for a
    // repeat.
    vec4 below(-1.0f), blended(0.0f);
    for (int y = by; y < ey; ++y) {
      for (int x = bx; x < ex; ++x) {
        vec4& p = pixel(x, y);
        if (p != below) {
          below = p;
          blended = p;
          over(blended, color);
        }
        p = blended;
      }
    }
  }
  void set(int x, int y, vec4 color) {
    // Replaces the pixel without blending, alpha included; x and y must lie inside the sprite.
    if (!pixels_.empty()) pixel(x, y) = color;
  }
  int width() const { return width_; }
  int height() const { return height_; }

  std::shared_ptr<const Sprite> sprite(std::string name) const {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->width = width_;
    s->height = height_;
    s->rgba.resize(pixels_.size() * 4);
    std::uint8_t* out = s->rgba.data();
    // Adding 0.5 before the cut to an integer rounds to nearest: 0.5 becomes 128, and 1 stays 255.
    const auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    // Runs of one colour (most of a panel) are converted once.
    vec4 last(-1.0f);
    std::uint8_t bytes[4] = {};
    for (const vec4& p : pixels_) {
      if (p != last) {
        last = p;
        bytes[0] = byte(p.r);
        bytes[1] = byte(p.g);
        bytes[2] = byte(p.b);
        bytes[3] = byte(p.a);
      }
      out = std::copy(bytes, bytes + 4, out);
    }
    return s;
  }

 private:
  static glm::vec3 vec3of(vec4 c) { return {c.r, c.g, c.b}; }
  vec4& pixel(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  static void over(vec4& dst, vec4 src) {
    if (src.a >= 1.0f) {
      dst = src;
      return;
    }
    // Dividing by the combined alpha keeps the colour straight: half-transparent red over an empty
    // pixel stays full red at alpha 0.5, so soft edges do not darken. When both are fully
    // transparent there is nothing to divide by and the pixel is left alone.
    const float a = src.a + dst.a * (1.0f - src.a);
    if (a <= 0.0f) return;
    const glm::vec3 rgb = (vec3of(src) * src.a + vec3of(dst) * dst.a * (1.0f - src.a)) / a;
    dst = vec4(rgb, a);
  }

  // Must stay declared before `pixels_`, whose initialiser reads both: members are initialised in
  // the order of declaration.
  int width_, height_;
  std::vector<vec4> pixels_;
};

vec4 shade(vec4 c, float k) { return vec4(glm::vec3(c) * k, c.a); }
}  // namespace

std::shared_ptr<const Sprite> SpriteFactory::roundedRect(int width, int height, float radius, vec4 color) {
  return roundedRect(width, height, radius, color, 0.0f, color);
}

std::shared_ptr<const Sprite> SpriteFactory::roundedRect(int width, int height, float radius, vec4 color, float border,
                                                         vec4 borderColor) {
  Painter p(width, height);
  const float w = static_cast<float>(p.width());
  const vec2 half(0.5f, 0.5f * p.height() / w);
  // A radius too large for the box is cut to half its shorter side. At 200 by 50 pixels `half` is
  // (0.5, 0.125), so a radius of 40 (0.2) becomes 0.125 and the ends are semicircles.
  const float r = std::min({radius / w, half.x, half.y});
  if (border > 0.0f) {
    // The whole shape goes down in the border colour and the inset box is blended on top, so a
    // translucent fill shows the border colour through it. Capturing by reference is fine here
    // because fill() has finished with the shape when it returns.
    p.fill([&](vec2 q) { return box(q, half, half, r); }, borderColor);
    const float b = border / w;
    p.fill([&](vec2 q) { return box(q, half, half - vec2(b), std::max(r - b, 0.0f)); }, color);
  } else {
    p.fill([&](vec2 q) { return box(q, half, half, r); }, color);
  }
  return p.sprite("rounded-rect");
}

// The edges reach a pixel past the corners' curve, so the stretched middle
// and its neighbours (which linear filtering mixes in) are all straight edge.
int SpriteFactory::slicedSize(float radius) { return 2 * (static_cast<int>(std::ceil(radius)) + 1) + 1; }

std::shared_ptr<const Sprite> SpriteFactory::slicedRoundedRect(float radius, vec4 color, float border,
                                                               vec4 borderColor) {
  const int side = slicedSize(radius);
  // Copied because the painted sprite comes back const and `slice` has still to be set.
  auto sliced = std::make_shared<Sprite>(*roundedRect(side, side, radius, color, border, borderColor));
  sliced->slice = side / 2;
  return sliced;
}

std::shared_ptr<const Sprite> SpriteFactory::circle(int diameter, vec4 color) {
  Painter p(diameter, diameter);
  p.fill([](vec2 q) { return disc(q, vec2(0.5f), 0.5f); }, color);
  return p.sprite("circle");
}

std::shared_ptr<const Sprite> SpriteFactory::ring(int diameter, float thickness, vec4 color) {
  Painter p(diameter, diameter);
  const float t = thickness / static_cast<float>(p.width());
  // abs turns the disc into a band around its rim. With diameter 100 and thickness 10, t is 0.1
  // and the band is centred on radius 0.45, so it runs from 0.4 to 0.5 and its outer side touches
  // the sprite's edge.
  p.fill([t](vec2 q) { return std::abs(disc(q, vec2(0.5f), 0.5f - 0.5f * t)) - 0.5f * t; }, color);
  return p.sprite("ring");
}

std::shared_ptr<const Sprite> SpriteFactory::softRing(int diameter, vec4 color) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = "softRing";
  const int n = sprite->width = sprite->height = std::max(diameter, 2);
  // Painted as the renderer uploads it, and kept only there.
  sprite->paint = [n, color] {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(n) * n * 4);
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        const float r = glm::length((vec2(x, y) + 0.5f) / static_cast<float>(n) - 0.5f) * 2.0f;  // 0 centre, 1 rim
        // A bell curve around the radius 0.68, down to about 0.37 of its peak at 0.54 and 0.82.
        // The faint disc of 0.18 takes over towards the centre, where the curve drops below it.
        const float band = std::exp(-std::pow((r - 0.68f) / 0.14f, 2.0f));
        const float inside = r < 0.68f ? 0.18f : 0.0f;
        // Full up to a radius of 0.875, then fading to nothing at the rim, which leaves the
        // corners of the square empty.
        const float edge = std::clamp((1.0f - r) * 8.0f, 0.0f, 1.0f);
        const float alpha = std::clamp(std::max(band, inside) * edge * color.a, 0.0f, 1.0f);
        std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * n + x) * 4];
        for (int c = 0; c < 3; ++c) {
          p[c] = static_cast<std::uint8_t>(std::lround(std::clamp(color[c], 0.0f, 1.0f) * 255.0f));
        }
        p[3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
      }
    }
    return rgba;
  };
  return sprite;
}

std::shared_ptr<const Sprite> SpriteFactory::gradient(int width, int height, vec4 top, vec4 bottom) {
  Painter p(width, height);
  for (int y = 0; y < p.height(); ++y) {
    // Dividing by height - 1 makes the last row exactly `bottom`; a sprite of one row takes `top`
    // and avoids dividing by zero.
    const float t = p.height() > 1 ? static_cast<float>(y) / (p.height() - 1) : 0.0f;
    for (int x = 0; x < p.width(); ++x) p.set(x, y, glm::mix(top, bottom, t));
  }
  return p.sprite("gradient");
}

std::shared_ptr<const Sprite> SpriteFactory::arrow(int size, vec4 color) {
  Painter p(size, size);
  // Points up: the tip comes first, then the right side of the head and shaft, and back up the
  // left.
  const std::vector<vec2> outline{{0.5f, 0.08f},  {0.92f, 0.5f}, {0.66f, 0.5f}, {0.66f, 0.92f},
                                  {0.34f, 0.92f}, {0.34f, 0.5f}, {0.08f, 0.5f}};
  p.fill([&](vec2 q) { return polygon(q, outline); }, color);
  return p.sprite("arrow");
}

std::shared_ptr<const Sprite> SpriteFactory::checkMark(int size, vec4 color) {
  Painter p(size, size);
  p.fill(
      [](vec2 q) {
        // Both strokes share the point (0.4, 0.74), which makes a round joint. Joined by min in a
        // single fill, they do not blend twice where they overlap, so a translucent colour stays
        // even.
        return std::min(capsule(q, {0.18f, 0.52f}, {0.4f, 0.74f}, 0.075f),
                        capsule(q, {0.4f, 0.74f}, {0.82f, 0.26f}, 0.075f));
      },
      color);
  return p.sprite("check-mark");
}

std::shared_ptr<const Sprite> SpriteFactory::cross(int size, vec4 color) {
  Painter p(size, size);
  p.fill(
      [](vec2 q) {
        return std::min(capsule(q, {0.22f, 0.22f}, {0.78f, 0.78f}, 0.075f),
                        capsule(q, {0.78f, 0.22f}, {0.22f, 0.78f}, 0.075f));
      },
      color);
  return p.sprite("cross");
}

std::shared_ptr<const Sprite> SpriteFactory::lock(int size, vec4 color) {
  Painter p(size, size);
  p.fill(
      [](vec2 q) {
        // The shackle: the top half of a ring, with straight legs into the body.
        const float shackle = std::max(std::abs(disc(q, {0.5f, 0.36f}, 0.17f)) - 0.05f, q.y - 0.5f);
        const float body = box(q, {0.5f, 0.66f}, {0.3f, 0.22f}, 0.05f);
        const float keyhole = std::min(disc(q, {0.5f, 0.62f}, 0.055f), box(q, {0.5f, 0.72f}, {0.025f, 0.07f}, 0.0f));
        // The keyhole is cut out of shackle and body together, leaving transparent pixels there.
        return std::max(std::min(shackle, body), -keyhole);
      },
      color);
  return p.sprite("lock");
}

std::shared_ptr<const Sprite> SpriteFactory::coin(int size) {
  Painter p(size, size);
  const vec4 rim(0.78f, 0.52f, 0.08f, 1.0f), face(1.0f, 0.82f, 0.22f, 1.0f), mark(0.86f, 0.6f, 0.1f, 1.0f);
  p.fill([](vec2 q) { return disc(q, vec2(0.5f), 0.48f); }, rim);
  p.fill([](vec2 q) { return disc(q, vec2(0.5f), 0.39f); }, face);
  p.fill([](vec2 q) { return std::abs(disc(q, vec2(0.5f), 0.32f)) - 0.012f; }, mark);
  std::vector<vec2> star;
  for (int i = 0; i < 10; ++i) {
    // Ten points 36 degrees apart, outer and inner in turn; sine for x and minus cosine for y put
    // the first one straight up.
    const float a = glm::radians(36.0f * i), r = i % 2 ? 0.09f : 0.2f;
    star.push_back({0.5f + r * std::sin(a), 0.51f - r * std::cos(a)});
  }
  p.fill([&](vec2 q) { return polygon(q, star); }, mark);
  // A soft highlight on the upper left of the face.
  p.fill(
      [](vec2 q) {
        return std::max(disc(q, {0.38f, 0.36f}, 0.12f), disc(q, vec2(0.5f), 0.39f));
      },
      vec4(1.0f, 1.0f, 0.9f, 0.35f));
  return p.sprite("coin");
}

std::shared_ptr<const Sprite> SpriteFactory::fuelPump(int size, vec4 color) {
  Painter p(size, size);
  p.fill(
      [](vec2 q) {
        const float body = box(q, {0.4f, 0.54f}, {0.22f, 0.34f}, 0.04f);
        const float display = box(q, {0.4f, 0.36f}, {0.13f, 0.09f}, 0.02f);
        const float base = box(q, {0.4f, 0.9f}, {0.28f, 0.04f}, 0.02f);
        const float hose = std::min({capsule(q, {0.62f, 0.32f}, {0.78f, 0.42f}, 0.03f),
                                     capsule(q, {0.78f, 0.42f}, {0.78f, 0.72f}, 0.03f),
                                     capsule(q, {0.78f, 0.72f}, {0.68f, 0.76f}, 0.03f)});
        const float nozzle = capsule(q, {0.78f, 0.2f}, {0.78f, 0.42f}, 0.045f);
        // The display is cut from the body before the other parts are joined, so it can never bite
        // into them.
        return std::min({std::max(body, -display), base, hose, nozzle});
      },
      color);
  return p.sprite("fuel-pump");
}

std::shared_ptr<const Sprite> SpriteFactory::star(int size, vec4 color) {
  Painter p(size, size);
  std::vector<vec2> points;
  for (int i = 0; i < 10; ++i) {
    const float a = glm::radians(36.0f * i), r = i % 2 ? 0.2f : 0.48f;
    // The centre sits at 0.54 because a five-pointed star reaches less far down than up: the tips
    // end at 0.06 above and about 0.93 below, nearly equal margins.
    points.push_back({0.5f + r * std::sin(a), 0.54f - r * std::cos(a)});
  }
  p.fill([&](vec2 q) { return polygon(q, points); }, color);
  return p.sprite("star");
}

std::shared_ptr<const Sprite> SpriteFactory::face(int size, vec4 skin, float mood) {
  Painter p(size, size);
  const vec4 ink(0.12f, 0.1f, 0.08f, 1.0f);
  // The larger, darker disc goes first, so the face over it leaves a rim 0.04 wide.
  p.fill([](vec2 q) { return disc(q, vec2(0.5f), 0.48f); }, shade(skin, 0.6f));
  p.fill([](vec2 q) { return disc(q, vec2(0.5f), 0.44f); }, skin);
  for (float x : {0.35f, 0.65f}) p.fill([x](vec2 q) { return disc(q, {x, 0.38f}, 0.06f); }, ink);
  // The mouth: a bent line, its ends raised by the mood (y grows downwards).
  p.fill(
      [mood](vec2 q) {
        const float x = std::clamp(q.x, 0.3f, 0.7f);
        // At mood 1 the middle lies at 0.78 and the ends at 0.7, a smile; at -1 the middle rises
        // to 0.62, a frown; at 0 the line is flat.
        const float y = 0.7f + mood * (0.08f - 2.0f * (x - 0.5f) * (x - 0.5f));
        return glm::length(q - vec2(x, y)) - 0.035f;
      },
      ink);
  return p.sprite("face");
}

std::shared_ptr<const Sprite> SpriteFactory::portrait(int size, vec4 ground, vec4 figure, vec4 skin) {
  Painter p(size, size);
  const vec4 ink(0.1f, 0.08f, 0.07f, 1.0f);
  // Clips a shape to a disc a little smaller than the ground, so the shoulders, whose box runs
  // past the bottom of the sprite, end in a curve inside the rim.
  const auto inside = [](vec2 q, float d) { return std::max(d, disc(q, vec2(0.5f), 0.48f)); };
  p.fill([](vec2 q) { return disc(q, vec2(0.5f), 0.5f); }, shade(ground, 0.7f));
  p.fill([](vec2 q) { return disc(q, vec2(0.5f), 0.46f); }, ground);
  p.fill([&](vec2 q) { return inside(q, box(q, {0.5f, 0.92f}, {0.32f, 0.22f}, 0.18f)); }, figure);
  // The neck is painted after the shoulders and before the face, so it overlaps the one and its
  // top is hidden by the other.
  p.fill([&](vec2 q) { return inside(q, box(q, {0.5f, 0.66f}, {0.07f, 0.08f}, 0.02f)); }, shade(skin, 0.8f));
  // The face, large enough to read at the size the list shows it.
  p.fill([](vec2 q) { return disc(q, {0.5f, 0.47f}, 0.19f); }, skin);
  for (const float x : {0.43f, 0.57f}) p.fill([x](vec2 q) { return disc(q, {x, 0.47f}, 0.026f); }, ink);
  p.fill([](vec2 q) { return capsule(q, {0.45f, 0.57f}, {0.55f, 0.57f}, 0.014f); }, shade(skin, 0.5f));
  // The helmet: a dome over the brow and a brim.
  p.fill([](vec2 q) { return std::max(disc(q, {0.5f, 0.42f}, 0.215f), q.y - 0.4f); }, figure);
  // Painted after the dome, to cover the straight cut at y = 0.4 with a rounded bar from 0.37 to
  // 0.43.
  p.fill([](vec2 q) { return capsule(q, {0.28f, 0.4f}, {0.72f, 0.4f}, 0.03f); }, shade(figure, 0.75f));
  // A darker collar line gives the shoulders some shape.
  p.fill([&](vec2 q) { return inside(q, capsule(q, {0.38f, 0.76f}, {0.62f, 0.76f}, 0.02f)); }, shade(figure, 0.7f));
  return p.sprite("portrait");
}

std::shared_ptr<const Sprite> SpriteFactory::appIcon(int size) {
  Painter p(size, size);
  const vec4 olive(0.3f, 0.38f, 0.2f, 1.0f), sky(0.42f, 0.52f, 0.3f, 1.0f), road(0.2f, 0.2f, 0.19f, 1.0f),
      sand(0.93f, 0.74f, 0.3f, 1.0f), glass(0.16f, 0.25f, 0.34f, 1.0f), tyre(0.09f, 0.09f, 0.09f, 1.0f);
  const auto tile = [](vec2 q) { return box(q, vec2(0.5f), vec2(0.47f), 0.17f); };
  p.fill(tile, olive);
  // Limited to the tile above y = 0.42, so the rounded upper corners are kept; the road below is a
  // band from 0.71 to 0.89 clipped the same way.
  p.fill([&](vec2 q) { return std::max(tile(q), q.y - 0.42f); }, sky);
  p.fill([&](vec2 q) { return std::max(tile(q), std::abs(q.y - 0.8f) - 0.09f); }, road);
  p.fill([](vec2 q) { return box(q, {0.5f, 0.8f}, {0.3f, 0.012f}, 0.01f); }, vec4(0.95f, 0.85f, 0.4f, 0.8f));
  const auto body = [](vec2 q) { return box(q, {0.5f, 0.53f}, {0.38f, 0.17f}, 0.06f); };
  p.fill(body, sand);
  // Intersecting with the body ends the stripe exactly at the vehicle's sides.
  p.fill([&](vec2 q) { return std::max(body(q), std::abs(q.y - 0.63f) - 0.03f); }, shade(olive, 0.8f));
  p.fill(
      [](vec2 q) {
        float d = box(q, {0.81f, 0.46f}, {0.05f, 0.08f}, 0.02f);  // windscreen
        for (float x : {0.2f, 0.36f, 0.52f}) d = std::min(d, box(q, {x, 0.45f}, {0.06f, 0.055f}, 0.018f));
        return d;
      },
      glass);
  p.fill([](vec2 q) { return box(q, {0.67f, 0.53f}, {0.045f, 0.12f}, 0.015f); }, shade(sand, 0.75f));  // door
  // The wheels come last, over the body's lower edge at 0.7 and the road; each hub needs its tyre
  // painted first.
  for (float x : {0.27f, 0.74f}) {
    p.fill([x](vec2 q) { return disc(q, {x, 0.71f}, 0.085f); }, tyre);
    p.fill([x](vec2 q) { return disc(q, {x, 0.71f}, 0.035f); }, vec4(0.7f, 0.7f, 0.66f, 1.0f));
  }
  return p.sprite("app-icon");
}

}  // namespace platform
