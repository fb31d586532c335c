/*
 * Paints side views of buses, mode scenes and small landscapes, and hands each back as a sprite.
 * Every picture has a Painter of its own and is layered from back to front, sky first, then hills
 * or ground, then vehicles, so the order of the calls decides what covers what. Scenes are laid
 * out in fractions of the width and height, with y growing downwards, which lets one scene fit
 * different sizes. The helpers draw into the Painter they are given and keep no state between
 * calls.
 */
#include "art/Pictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/Painter.h"
#include "platform/ui/Sprite.h"

using glm::vec2;
using glm::vec4;

namespace {
const vec4 kSky{0.55f, 0.75f, 0.95f, 1.0f};
const vec4 kSkyLow{0.88f, 0.92f, 0.95f, 1.0f};
const vec4 kRoad{0.25f, 0.25f, 0.27f, 1.0f};
const vec4 kRubber{0.08f, 0.08f, 0.09f, 1.0f};
const vec4 kRim{0.70f, 0.72f, 0.70f, 1.0f};
const vec4 kGlass{0.62f, 0.76f, 0.86f, 1.0f};
const vec4 kWhite{0.95f, 0.94f, 0.88f, 1.0f};

vec4 shade(vec4 c, float k) { return {glm::vec3(c) * k, c.a}; }

void wheel(Painter& p, vec2 at, float r) {
  p.circle(at, r, kRubber);
  p.circle(at, r * 0.58f, kRim);
  p.circle(at, r * 0.2f, shade(kRim, 0.6f));
}

// A bus from the side, facing right, standing on `ground`, drawn from its
// geometry: longer buses have more windows, bigger wheels stand it higher,
// six-wheelers show their second rear axle.
void sideBus(Painter& p, const platform::VehicleGeometry& g, vec4 paint, float x0, float x1, float ground) {
  // One scale serves both directions, so the body keeps its proportions: 12 m drawn over 240
  // pixels gives 20 pixels a metre, and a body 3 m high becomes 60 pixels.
  const float length = x1 - x0, scale = length / g.bodySize.z;  // pixels a metre
  const float wheelR = g.wheelRadius * scale;
  // The body clears the ground by 1.1 wheel radii, plus the amount by which the radius exceeds
  // 0.44 m. At 20 pixels a metre a 0.5 m wheel is 10 pixels, so the underside sits 11 + 1.2 = 12.2
  // pixels above the ground; a radius below 0.44 m lowers it.
  const float bottom = ground - wheelR * 1.1f - (g.wheelRadius - 0.44f) * scale, h = g.bodySize.y * scale;
  const float top = bottom - h;
  p.rect({x0, top}, {x1, bottom}, paint, h * 0.08f);
  p.rect({x0, bottom - h * 0.38f}, {x1, bottom - h * 0.32f}, kWhite);  // stripe
  // Windows, the windscreen at the front (right).
  const int windows = std::max(3, static_cast<int>(std::lround(g.bodySize.z / 2.0f)));
  // The panes share 74% of the length, starting 5% from the rear, and each fills 82% of its slot
  // to leave a pillar. A 12 m bus gets 6 panes; the last slot ends at 79%, clear of the windscreen
  // that begins at 85%.
  for (int i = 0; i < windows; ++i) {
    const float wx = x0 + length * 0.05f + static_cast<float>(i) * length * 0.74f / static_cast<float>(windows);
    p.rect({wx, top + h * 0.14f}, {wx + length * 0.74f / static_cast<float>(windows) * 0.82f, top + h * 0.5f}, kGlass,
           2.0f);
  }
  p.rect({x1 - length * 0.15f, top + h * 0.12f}, {x1 - length * 0.03f, top + h * 0.62f}, shade(kGlass, 0.9f), 2.0f);
  p.rect({x1 - length * 0.02f, bottom - h * 0.3f}, {x1, bottom - h * 0.16f}, {1.0f, 0.95f, 0.7f, 1.0f});
  // The disc goes down before the star, which is a little smaller and would otherwise be hidden.
  p.circle({x0 + length * 0.55f, bottom - h * 0.17f}, h * 0.13f, shade(paint, 0.5f));
  p.star({x0 + length * 0.55f, bottom - h * 0.17f}, h * 0.11f, kWhite);
  // The wheels where the geometry puts them (the nose is at the right).
  for (const float axle : g.axles) wheel(p, {x1 - (axle - g.front()) * scale, ground - wheelR}, wheelR);
}

// Fills everything from a wavy ridge down to the bottom edge. Two sines of different pitch shape
// the ridge, which stays between 0.05 picture heights below the baseline and 0.29 above it;
// `phase` slides the waves, so that two ranges in one picture do not match.
void hills(Painter& p, float baseline, vec4 colour, float phase) {
  // The outline starts in the bottom left corner and, after 25 ridge points, ends in the bottom
  // right one, so closing it runs along the lower edge.
  std::vector<vec2> points{{0.0f, static_cast<float>(p.height())}};
  for (int i = 0; i <= 24; ++i) {
    const float x = static_cast<float>(p.width()) * static_cast<float>(i) / 24.0f;
    const float y = baseline - p.height() * 0.12f * (1.0f + std::sin(x / p.width() * 9.0f + phase)) -
                    p.height() * 0.05f * std::sin(x / p.width() * 23.0f + phase * 2.0f);
    points.emplace_back(x, y);
  }
  points.emplace_back(static_cast<float>(p.width()), static_cast<float>(p.height()));
  p.polygon(points, colour);
}

void sky(Painter& p, vec4 top, vec4 low, float horizon) { p.gradient(top, low, 0.0f, horizon); }
}  // namespace

std::shared_ptr<const platform::Sprite> Pictures::bus(const std::string& name,
                                                      const platform::VehicleGeometry& geometry, glm::vec3 colour,
                                                      int width, int height) {
  Painter p(width, height);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  sky(p, kSky, kSkyLow, h * 0.75f);
  hills(p, h * 0.75f, {0.55f, 0.66f, 0.42f, 1.0f}, 1.0f);
  p.rect({0.0f, h * 0.75f}, {w, h}, kRoad);
  // The longest bus the catalogue allows fills most of the width.
  const float length = 0.9f * geometry.bodySize.z / 14.0f;
  // Centres the bus: one of 12 m takes 0.9 * 12 / 14 = 0.77 of the width and so starts at 0.11 of
  // it.
  const float x0 = w * (0.5f - length * 0.5f);
  // The wheels touch down at 0.88 of the height, inside the road band that begins at 0.75.
  sideBus(p, geometry, vec4(colour, 1.0f), x0, x0 + w * length, h * 0.88f);
  return p.sprite("bus " + name);
}

std::shared_ptr<const platform::Sprite> Pictures::mode(int mode, int width, int height) {
  Painter p(width, height);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // Any mode but 0 paints the off-road scene, and the sprite's name at the end follows the same
  // test.
  if (mode == 0) {
    sky(p, kSky, kSkyLow, h * 0.7f);
    for (int i = 0; i < 7; ++i) {
      const float x = w * (0.02f + 0.14f * static_cast<float>(i));
      // (i * 5) % 4 runs 0, 1, 2, 3, 0, 1, 2, so the roofs step down from 0.18 to 0.42 of the
      // height and start again: an uneven skyline that is the same on every call.
      const float top = h * (0.18f + 0.08f * static_cast<float>((i * 5) % 4));
      p.rect({x, top}, {x + w * 0.12f, h * 0.72f}, {0.62f + 0.04f * static_cast<float>(i % 3), 0.62f, 0.64f, 1.0f});
      // No row starts below 0.66 of the height, so the last one ends by 0.695, above the road at
      // 0.72.
      for (float y = top + h * 0.05f; y < h * 0.66f; y += h * 0.08f) {
        p.rect({x + w * 0.015f, y}, {x + w * 0.105f, y + h * 0.035f}, {0.25f, 0.35f, 0.48f, 1.0f});
      }
    }
    p.rect({0.0f, h * 0.72f}, {w, h}, kRoad);
    for (float x = w * 0.03f; x < w; x += w * 0.16f)
      p.rect({x, h * 0.85f}, {x + w * 0.08f, h * 0.87f}, {0.95f, 0.85f, 0.3f, 1.0f});
  } else {
    sky(p, {0.95f, 0.72f, 0.45f, 1.0f}, {0.98f, 0.90f, 0.75f, 1.0f}, h * 0.7f);
    p.circle({w * 0.78f, h * 0.25f}, h * 0.12f, {1.0f, 0.95f, 0.8f, 1.0f});
    hills(p, h * 0.62f, {0.62f, 0.52f, 0.38f, 1.0f}, 0.3f);
    hills(p, h * 0.8f, {0.76f, 0.64f, 0.45f, 1.0f}, 2.1f);
    p.polygon({{w * 0.3f, h}, {w * 0.45f, h * 0.72f}, {w * 0.55f, h * 0.72f}, {w * 0.75f, h}},
              {0.55f, 0.42f, 0.28f, 1.0f});
  }
  return p.sprite(mode == 0 ? "city" : "off-road");
}

std::shared_ptr<const platform::Sprite> Pictures::otherGame(int index, int width, int height) {
  Painter p(width, height);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // Indexes past the last picture start over: 5 % 4 paints the tug again, though the sprite's name
  // keeps the 5.
  switch (index % kOtherGames) {
    case 0: {  // Desert Convoy: two trucks on the dunes under a low sun
      sky(p, {0.98f, 0.62f, 0.30f, 1.0f}, {1.0f, 0.88f, 0.62f, 1.0f}, h * 0.7f);
      p.circle({w * 0.2f, h * 0.35f}, h * 0.14f, {1.0f, 0.95f, 0.75f, 1.0f});
      hills(p, h * 0.78f, {0.86f, 0.66f, 0.38f, 1.0f}, 0.8f);
      for (const float x : {0.12f, 0.55f}) {
        p.rect({w * x, h * 0.5f}, {w * (x + 0.26f), h * 0.78f}, {0.55f, 0.50f, 0.32f, 1.0f}, 3.0f);
        p.rect({w * (x + 0.27f), h * 0.58f}, {w * (x + 0.36f), h * 0.8f}, {0.45f, 0.42f, 0.28f, 1.0f}, 3.0f);
        p.rect({w * (x + 0.3f), h * 0.61f}, {w * (x + 0.35f), h * 0.68f}, kGlass);
        for (const float wx : {x + 0.05f, x + 0.2f, x + 0.31f}) wheel(p, {w * wx, h * 0.82f}, h * 0.07f);
      }
      break;
    }
    case 1: {  // Harbour Tug Master: a red tug on blue water by the cranes
      sky(p, kSky, kSkyLow, h * 0.6f);
      p.rect({w * 0.62f, h * 0.15f}, {w * 0.66f, h * 0.6f}, {0.85f, 0.55f, 0.15f, 1.0f});
      p.rect({w * 0.5f, h * 0.15f}, {w * 0.9f, h * 0.2f}, {0.85f, 0.55f, 0.15f, 1.0f});
      p.rect({0.0f, h * 0.6f}, {w, h}, {0.15f, 0.38f, 0.58f, 1.0f});
      for (float y = h * 0.7f; y < h; y += h * 0.1f) {
        for (float x = 0.0f; x < w; x += w * 0.12f)
          p.rect({x, y}, {x + w * 0.06f, y + 2.0f}, {0.45f, 0.65f, 0.82f, 1.0f});
      }
      p.polygon({{w * 0.15f, h * 0.6f}, {w * 0.65f, h * 0.6f}, {w * 0.58f, h * 0.76f}, {w * 0.2f, h * 0.76f}},
                {0.75f, 0.15f, 0.12f, 1.0f});
      p.rect({w * 0.28f, h * 0.38f}, {w * 0.46f, h * 0.6f}, kWhite, 3.0f);
      p.rect({w * 0.31f, h * 0.42f}, {w * 0.43f, h * 0.5f}, kGlass);
      p.rect({w * 0.48f, h * 0.3f}, {w * 0.52f, h * 0.6f}, {0.2f, 0.2f, 0.2f, 1.0f});
      break;
    }
    case 2: {  // Mountain Rescue Heli: a helicopter over snowy peaks
      sky(p, {0.35f, 0.6f, 0.92f, 1.0f}, {0.8f, 0.9f, 0.98f, 1.0f}, h);
      p.polygon({{0.0f, h}, {w * 0.3f, h * 0.3f}, {w * 0.55f, h}}, {0.45f, 0.48f, 0.55f, 1.0f});
      p.polygon({{w * 0.3f, h}, {w * 0.68f, h * 0.2f}, {w, h}}, {0.38f, 0.42f, 0.5f, 1.0f});
      // Each snow cap shares its tip with the mountain beneath; move one and the other has to
      // follow.
      p.polygon({{w * 0.24f, h * 0.43f}, {w * 0.3f, h * 0.3f}, {w * 0.36f, h * 0.43f}}, kWhite);
      p.polygon({{w * 0.6f, h * 0.37f}, {w * 0.68f, h * 0.2f}, {w * 0.76f, h * 0.37f}}, kWhite);
      const vec4 red{0.85f, 0.18f, 0.15f, 1.0f};
      p.rect({w * 0.36f, h * 0.32f}, {w * 0.6f, h * 0.5f}, red, h * 0.09f);
      p.rect({w * 0.58f, h * 0.38f}, {w * 0.82f, h * 0.42f}, red);
      p.rect({w * 0.8f, h * 0.3f}, {w * 0.83f, h * 0.46f}, red);
      p.rect({w * 0.47f, h * 0.34f}, {w * 0.57f, h * 0.43f}, kGlass, 3.0f);
      p.rect({w * 0.25f, h * 0.26f}, {w * 0.72f, h * 0.28f}, {0.15f, 0.15f, 0.15f, 1.0f});
      p.rect({w * 0.47f, h * 0.28f}, {w * 0.49f, h * 0.32f}, {0.15f, 0.15f, 0.15f, 1.0f});
      p.rect({w * 0.38f, h * 0.53f}, {w * 0.6f, h * 0.55f}, {0.15f, 0.15f, 0.15f, 1.0f});
      p.star({w * 0.42f, h * 0.42f}, h * 0.05f, kWhite);
      break;
    }
    default: {  // Cargo Train Pilot: a locomotive and wagons across the plain
      sky(p, kSky, kSkyLow, h * 0.66f);
      hills(p, h * 0.68f, {0.45f, 0.62f, 0.38f, 1.0f}, 2.5f);
      p.rect({0.0f, h * 0.8f}, {w, h * 0.83f}, {0.35f, 0.25f, 0.18f, 1.0f});
      for (float x = 0.0f; x < w; x += w * 0.05f)
        p.rect({x, h * 0.83f}, {x + w * 0.02f, h * 0.86f}, {0.3f, 0.22f, 0.15f, 1.0f});
      const vec4 colours[] = {{0.2f, 0.4f, 0.7f, 1.0f}, {0.75f, 0.55f, 0.2f, 1.0f}, {0.6f, 0.25f, 0.2f, 1.0f}};
      for (int i = 0; i < 3; ++i) {
        // Wagons are 0.22 wide on a pitch of 0.24, so the third ends at 0.74, just short of the
        // engine at 0.76. A longer train would need more entries in `colours` and a smaller pitch.
        const float x = w * (0.04f + 0.24f * static_cast<float>(i));
        p.rect({x, h * 0.5f}, {x + w * 0.22f, h * 0.75f}, colours[i], 2.0f);
        wheel(p, {x + w * 0.05f, h * 0.77f}, h * 0.05f);
        wheel(p, {x + w * 0.17f, h * 0.77f}, h * 0.05f);
      }
      const vec4 engine{0.85f, 0.2f, 0.15f, 1.0f};
      p.rect({w * 0.76f, h * 0.42f}, {w * 0.97f, h * 0.75f}, engine, 3.0f);
      p.rect({w * 0.9f, h * 0.46f}, {w * 0.95f, h * 0.56f}, kGlass);
      p.rect({w * 0.8f, h * 0.3f}, {w * 0.84f, h * 0.42f}, {0.2f, 0.2f, 0.2f, 1.0f});
      wheel(p, {w * 0.81f, h * 0.77f}, h * 0.06f);
      wheel(p, {w * 0.92f, h * 0.77f}, h * 0.06f);
      break;
    }
  }
  return p.sprite("other game " + std::to_string(index));
}
