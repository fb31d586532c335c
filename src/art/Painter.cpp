/*
 * Paints filled, soft-edged shapes onto a float RGBA canvas and converts it to an 8-bit sprite.
 * Each shape boils down to a bounding box and a coverage function, and paint() does the clipping
 * and blending. Later shapes cover earlier ones, so call order is layer order. sprite() only reads
 * the canvas, so painting can go on afterwards.
 */
#include "art/Painter.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Sprite.h"

namespace {
// Coverage of a pixel whose centre is `distance` px inside (+) or outside (-) an edge.
float cover(float distance) { return std::clamp(distance + 0.5f, 0.0f, 1.0f); }
}  // namespace

Painter::Painter(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), glm::vec4(0.0f)) {}

template <class Coverage>
void Painter::paint(glm::vec2 min, glm::vec2 max, glm::vec4 colour, Coverage coverage) {
  // One extra pixel on each side leaves room for the soft edge; clamping to the canvas lets shapes
  // hang over its border.
  const int x0 = std::max(0, static_cast<int>(std::floor(min.x)) - 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(min.y)) - 1);
  const int x1 = std::min(width_, static_cast<int>(std::ceil(max.x)) + 1);
  const int y1 = std::min(height_, static_cast<int>(std::ceil(max.y)) + 1);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const float a = coverage(glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)) * colour.a;
      if (a <= 0.0f) continue;
      glm::vec4& p = pixels_[static_cast<std::size_t>(y * width_ + x)];
      // Colours are stored unmultiplied, so the sum is divided by the new alpha. Half-opaque red
      // over an empty pixel gives outA 0.5 and red * 0.5 / 0.5, which is still full red.
      const float outA = a + p.a * (1.0f - a);
      const glm::vec3 rgb = (glm::vec3(colour) * a + glm::vec3(p) * p.a * (1.0f - a)) / std::max(outA, 1e-6f);
      p = glm::vec4(rgb, outA);
    }
  }
}

void Painter::gradient(glm::vec4 top, glm::vec4 bottom, float fromY, float toY) {
  for (int y = std::max(0, static_cast<int>(fromY)); y < std::min(height_, static_cast<int>(std::ceil(toY))); ++y) {
    const float t = std::clamp((static_cast<float>(y) - fromY) / std::max(toY - fromY, 1.0f), 0.0f, 1.0f);
    const glm::vec4 c = glm::mix(top, bottom, t);
    // paint() widens this box to the neighbouring rows, so the coverage test has to hold the
    // colour to row y alone.
    paint({0.0f, static_cast<float>(y)}, {static_cast<float>(width_), static_cast<float>(y) + 0.5f}, c,
          [&](glm::vec2 p) { return p.y >= static_cast<float>(y) && p.y < static_cast<float>(y + 1) ? 1.0f : 0.0f; });
  }
}

void Painter::rect(glm::vec2 min, glm::vec2 max, glm::vec4 colour, float radius) {
  const glm::vec2 centre = (min + max) * 0.5f, half = (max - min) * 0.5f;
  paint(min, max, colour, [&](glm::vec2 p) {
    const glm::vec2 q = glm::abs(p - centre) - half + glm::vec2(radius);
    // Signed distance to the rounded outline, negative inside. A pixel centre exactly on the
    // outline gets coverage 0.5, and one half a pixel inside gets 1.
    const float d = glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    return cover(-d);
  });
}

void Painter::circle(glm::vec2 centre, float radius, glm::vec4 colour) {
  paint(centre - glm::vec2(radius), centre + glm::vec2(radius), colour,
        [&](glm::vec2 p) { return cover(radius - glm::length(p - centre)); });
}

void Painter::polygon(const std::vector<glm::vec2>& v, glm::vec4 colour) {
  if (v.size() < 3) return;
  glm::vec2 min = v[0], max = v[0];
  for (const glm::vec2& p : v) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  paint(min, max, colour, [&](glm::vec2 p) {
    float nearest = 1e9f;
    bool inside = false;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
      const glm::vec2 e = v[j] - v[i], w = p - v[i];
      const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
      nearest = std::min(nearest, glm::length(b));
      // Even-odd rule: each edge crossed to the right of p flips the result. The y test also rules
      // out horizontal edges, so the divisor is never zero.
      if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x) {
        inside = !inside;
      }
    }
    return cover(inside ? nearest : -nearest);
  });
}

void Painter::star(glm::vec2 centre, float radius, glm::vec4 colour) {
  std::vector<glm::vec2> points;
  for (int i = 0; i < 10; ++i) {
    // -90 degrees points up because y runs down; even steps are tips, odd ones the notches between
    // them.
    const float a = glm::radians(-90.0f + 36.0f * static_cast<float>(i));
    const float r = i % 2 == 0 ? radius : radius * 0.382f;
    points.emplace_back(centre + glm::vec2(std::cos(a), std::sin(a)) * r);
  }
  polygon(points, colour);
}

std::shared_ptr<platform::Sprite> Painter::sprite(const std::string& name) const {
  auto s = std::make_shared<platform::Sprite>();
  s->name = name;
  s->width = width_;
  s->height = height_;
  s->rgba.resize(pixels_.size() * 4);
  for (std::size_t i = 0; i < pixels_.size(); ++i) {
    for (int c = 0; c < 4; ++c) {
      // Adding 0.5 rounds to nearest instead of cutting off: 0.5 becomes 128.
      s->rgba[i * 4 + static_cast<std::size_t>(c)] =
          static_cast<std::uint8_t>(std::clamp(pixels_[i][c], 0.0f, 1.0f) * 255.0f + 0.5f);
    }
  }
  return s;
}
