/*
 * Paints the tiling ground, wall and water pictures from noise, with no image files. The first
 * call to prepare() outside a headless run submits one painting job per surface and one for the
 * road to the worker pool; of() and road() call it themselves, so calling it early only gives the
 * workers a head start. Each sprite carries a paint function that hands over the worker's pixels
 * the first time and paints afresh after that. A texel is computed from its position and fixed
 * seeds alone, so the jobs share no mutable data.
 */
#include "art/Textures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Application.h"
#include "platform/core/WorkerPool.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/ui/Sprite.h"

namespace {
using Picture = std::shared_ptr<const platform::Sprite>;
// Counts on Water being the last enumerator; a surface added after it would fall outside the
// arrays.
constexpr std::size_t kSurfaces = static_cast<std::size_t>(Surface::Water) + 1;

// Lattice noise that wraps every `period` cells, so pictures tile.
float lattice(int x, int y, int period, unsigned seed) {
  // Plain % keeps the sign, hence the second wrap: with period 4, -1 becomes 3 and 4 becomes 0.
  // This is what makes the right edge of a picture meet its left one.
  x = ((x % period) + period) % period;
  y = ((y % period) + period) % period;
  unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

float smoothNoise(float u, float v, int period, unsigned seed) {
  const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  // The curve 3t^2 - 2t^3 is flat at both ends of a cell; with plain linear weights the lattice
  // would show as creases.
  const float sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);
  const float top = glm::mix(lattice(x0, y0, period, seed), lattice(x0 + 1, y0, period, seed), sx);
  const float bottom = glm::mix(lattice(x0, y0 + 1, period, seed), lattice(x0 + 1, y0 + 1, period, seed), sx);
  return glm::mix(top, bottom, sy);
}

// Octaves of noise over the unit square, 0..1, from `cells` cells across.
float fbm(float u, float v, int cells, int octaves, unsigned seed) {
  float sum = 0.0f, weight = 0.5f, total = 0.0f;
  for (int o = 0; o < octaves; ++o) {
    // Each octave doubles the cells and halves the weight: 4 cells and 4 octaves give 4, 8, 16 and
    // 32 cells, weighted 0.5 down to 0.0625. Whole cell counts keep the sum tiling, and dividing
    // by the total, 0.9375 here, brings it back to 0..1. At least one octave is needed, or this
    // divides by zero.
    sum += smoothNoise(u, v, cells << o, seed + static_cast<unsigned>(o) * 101u) * weight;
    total += weight;
    weight *= 0.5f;
  }
  return sum / total;
}

// Fine per-texel grain: -1..1.
float grain(int x, int y, unsigned seed) { return lattice(x, y, 1 << 20, seed) * 2.0f - 1.0f; }

using Texel = std::function<glm::vec3(float u, float v, int x, int y)>;

// Paints `size` x `size` RGBA texels from f(u, v, x, y) -> colour, row 0 first.
std::vector<std::uint8_t> paint(int size, const Texel& f) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
      // Shades may leave 0..1, and converting an out-of-range float to a byte is undefined, so the
      // clamp has to come first. The 0.5 added below rounds to nearest: a channel of 0.5 becomes
      // 128.
      const glm::vec3 c = glm::clamp(f(u, v, x, y), glm::vec3(0.0f), glm::vec3(1.0f));
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      p[0] = static_cast<std::uint8_t>(c.r * 255.0f + 0.5f);
      p[1] = static_cast<std::uint8_t>(c.g * 255.0f + 0.5f);
      p[2] = static_cast<std::uint8_t>(c.b * 255.0f + 0.5f);
      p[3] = 255;
    }
  }
  return rgba;
}

// A picture whose pixels only the renderer's upload holds: painted on a
// worker ahead of that upload, and painted anew for any upload after it.
Picture paintedAhead(const char* name, int size, Texel f) {
  auto sprite = std::make_shared<platform::Sprite>();
  sprite->name = name;
  sprite->width = sprite->height = size;
  // std::function needs copyable captures, and neither a future nor a once_flag can be copied, so
  // both sit behind shared pointers.
  auto ahead = std::make_shared<std::future<std::vector<std::uint8_t>>>(
      platform::WorkerPool::instance().submit([size, f] { return paint(size, f); }));
  auto taken = std::make_shared<std::once_flag>();
  sprite->paint = [ahead, taken, size, f] {
    std::vector<std::uint8_t> rgba;
    // A future gives its result once. The first caller takes it; a later one finds the flag spent
    // and `rgba` still empty, and paints again on its own thread, so `f` has to give the same
    // result on any thread.
    std::call_once(*taken, [&] { rgba = platform::WorkerPool::instance().wait(*ahead); });
    if (rgba.empty()) rgba = paint(size, f);
    return rgba;
  };
  return sprite;
}

// Distance (in tile units) to the nearest line of a grid of `count` lines across.
float toGridLine(float t, float count) {
  // With t = 0.3 and 2 lines, f is 0.6, the nearer line is 0.4 of a cell away, and that is 0.2 in
  // tile units: the distance to 0.5. Lines also fall on the tile's edges.
  const float f = t * count - std::floor(t * count);
  return std::min(f, 1.0f - f) / count;
}

glm::vec3 asphalt(float u, float v, int x, int y) {
  const float patches = fbm(u, v, 4, 4, 11u);
  const float wear = glm::smoothstep(0.55f, 0.75f, fbm(u, v, 3, 3, 12u));
  // The limits are given high to low, which turns smoothstep round: 1 at distance 0, falling to 0
  // from 0.006 on. Cracks thus follow the thin contour where the noise crosses 0.5.
  const float crack = glm::smoothstep(0.006f, 0.0f, std::abs(fbm(u, v, 3, 3, 13u) - 0.5f)) * 0.3f;
  const float g = grain(x, y, 14u) * 0.05f;
  glm::vec3 c = glm::vec3(0.27f, 0.27f, 0.29f) * (0.85f + 0.3f * patches) + g;
  c = glm::mix(c, glm::vec3(0.36f, 0.35f, 0.34f), wear * 0.6f);
  return c * (1.0f - crack);
}

glm::vec3 surfacePicture(Surface surface, float u, float v, int x, int y) {
  switch (surface) {
    case Surface::Asphalt: return asphalt(u, v, x, y);
    case Surface::LaneMark: {
      const float worn = glm::smoothstep(0.45f, 0.7f, fbm(u, v, 6, 3, 21u));
      return glm::mix(glm::vec3(0.93f, 0.92f, 0.86f), asphalt(u, v, x, y), worn * 0.7f) + grain(x, y, 22u) * 0.03f;
    }
    case Surface::Kerb: {
      // Stones half a tile long, a dark joint between them, top edge worn.
      const float joint = glm::smoothstep(0.0f, 0.02f, toGridLine(u, 2.0f));
      const float shade = 0.85f + 0.15f * fbm(u, v, 8, 3, 31u) + grain(x, y, 32u) * 0.04f;
      return glm::vec3(0.72f, 0.71f, 0.68f) * shade * (0.55f + 0.45f * joint);
    }
    case Surface::Concrete: {
      const float joint = glm::smoothstep(0.0f, 0.008f, std::min(toGridLine(u, 2.0f), toGridLine(v, 2.0f)));
      const float stain = fbm(u, v, 4, 4, 41u);
      const float shade = 0.82f + 0.25f * stain + grain(x, y, 42u) * 0.05f;
      return glm::vec3(0.70f, 0.68f, 0.64f) * shade * (0.7f + 0.3f * joint);
    }
    case Surface::Grass: {
      const float clumps = fbm(u, v, 4, 4, 51u);
      const float blades = grain(x, y, 52u);
      const float dry = glm::smoothstep(0.6f, 0.8f, fbm(u, v, 3, 3, 53u));
      glm::vec3 c = glm::mix(glm::vec3(0.26f, 0.45f, 0.18f), glm::vec3(0.40f, 0.58f, 0.24f), clumps);
      c = glm::mix(c, glm::vec3(0.55f, 0.55f, 0.30f), dry * 0.5f);
      return c * (0.9f + 0.12f * blades);
    }
    case Surface::Sand: {
      // Wind ripples bending across the dunes.
      const float bend = fbm(u, v, 3, 3, 61u);
      // 24 is a whole number, so the ripples meet at the tile's edge; `bend`, which tiles too,
      // shifts them by up to 6 waves.
      const float ripple = 0.5f + 0.5f * std::sin((v * 24.0f + bend * 6.0f) * 6.2831853f);
      const float shade = 0.92f + 0.035f * ripple + 0.12f * (fbm(u, v, 5, 3, 62u) - 0.5f) + grain(x, y, 63u) * 0.04f;
      return glm::vec3(0.86f, 0.75f, 0.54f) * shade;
    }
    case Surface::Dirt: {
      const float clods = fbm(u, v, 6, 4, 71u);
      const float pebble = glm::smoothstep(0.86f, 0.9f, fbm(u, v, 24, 2, 72u));
      glm::vec3 c = glm::mix(glm::vec3(0.44f, 0.33f, 0.22f), glm::vec3(0.60f, 0.48f, 0.33f), clods);
      c = glm::mix(c, glm::vec3(0.66f, 0.63f, 0.58f), pebble);
      return c * (0.93f + 0.08f * grain(x, y, 73u));
    }
    case Surface::Mud: {
      const float wet = glm::smoothstep(0.45f, 0.65f, fbm(u, v, 4, 4, 81u));
      glm::vec3 c = glm::mix(glm::vec3(0.38f, 0.29f, 0.20f), glm::vec3(0.22f, 0.17f, 0.12f), wet);
      // Four ruts a tile, near u = 0.125, 0.375 and so on, wavering with the noise; 0.25 divides
      // the tile evenly, so they join across the seam.
      const float rut =
          glm::smoothstep(0.03f, 0.0f, std::abs(std::fmod(u + 0.05f * fbm(u, v, 3, 2, 82u), 0.25f) - 0.125f));
      return c * (0.95f - 0.15f * rut + 0.05f * grain(x, y, 83u));
    }
    case Surface::Rock: {
      const float strata = fbm(u, v, 3, 5, 91u);
      const float crack = glm::smoothstep(0.015f, 0.0f, std::abs(fbm(u, v, 4, 3, 92u) - 0.5f));
      const glm::vec3 c = glm::mix(glm::vec3(0.42f, 0.39f, 0.35f), glm::vec3(0.62f, 0.58f, 0.52f), strata);
      return c * (1.0f - 0.45f * crack) * (0.94f + 0.06f * grain(x, y, 93u));
    }
    case Surface::Facade: {
      // One window bay of one floor: render, a window with frame, sill and
      // a pane that mirrors the sky above and the street below; a cornice
      // along the floor line (row 0, which roofs also take).
      glm::vec3 c = glm::vec3(0.80f, 0.77f, 0.70f) * (0.93f + 0.1f * fbm(u, v, 4, 3, 101u)) + grain(x, y, 102u) * 0.02f;
      if (v < 0.06f) return glm::vec3(0.42f, 0.40f, 0.38f);
      // From here each layer overwrites the one before: wall, sill, frame, pane, mullion, with the
      // glint added last.
      const bool inFrame = u > 0.18f && u < 0.82f && v > 0.28f && v < 0.86f;
      const bool inPane = u > 0.22f && u < 0.78f && v > 0.32f && v < 0.82f;
      if (v > 0.24f && v < 0.28f && u > 0.15f && u < 0.85f) c = glm::vec3(0.62f, 0.60f, 0.57f);  // sill
      if (inFrame) c = glm::vec3(0.30f, 0.29f, 0.28f);
      if (inPane) {
        const float up = (v - 0.32f) / 0.5f;
        c = glm::mix(glm::vec3(0.16f, 0.22f, 0.30f), glm::vec3(0.45f, 0.58f, 0.70f), up * up);
        if (std::abs(u - 0.5f) < 0.012f) c = glm::vec3(0.30f, 0.29f, 0.28f);  // the mullion
        const float glint = glm::smoothstep(0.04f, 0.0f, std::abs((u - 0.22f) - (v - 0.32f) * 0.8f - 0.1f));
        c += glint * 0.12f;
      }
      return c;
    }
    case Surface::Roof: {
      // Tar sheets with seams, and gravel.
      const float seam = glm::smoothstep(0.0f, 0.01f, toGridLine(u, 4.0f));
      const float gravel = grain(x, y, 111u) * 0.07f + 0.1f * fbm(u, v, 8, 3, 112u);
      return glm::vec3(0.36f, 0.34f, 0.33f) * (0.9f + gravel) * (0.75f + 0.25f * seam);
    }
    case Surface::Water: {
      const float swell = fbm(u, v, 3, 4, 121u);
      const float ripple = 0.5f + 0.5f * std::sin((u * 8.0f + swell * 3.0f) * 6.2831853f);
      const float glint = glm::smoothstep(0.8f, 0.95f, fbm(u, v, 10, 2, 122u)) * 0.35f;
      return glm::mix(glm::vec3(0.10f, 0.30f, 0.42f), glm::vec3(0.25f, 0.52f, 0.64f), swell * 0.7f + ripple * 0.3f) +
             glint;
    }
  }
  return glm::vec3(1.0f);
}

// Indexed by Surface, so the order has to match the enum.
constexpr std::array<const char*, kSurfaces> kNames{"asphalt", "lane mark", "kerb", "concrete", "grass", "sand",
                                                    "dirt",    "mud",       "rock", "facade",   "roof",  "water"};

struct Painting {
  std::once_flag started;
  std::array<Picture, kSurfaces> surfaces;
  Picture road;
};

Painting& painting() {
  static Painting p;
  return p;
}
}  // namespace

void Textures::prepare() {
  if (platform::Application::headless()) return;
  Painting& p = painting();
  // Callers arriving during the first run wait until it ends; afterwards the pointers are only
  // read, so they need no lock. The texture size is the one the quality asks for at that moment,
  // and later changes do not reach these pictures.
  std::call_once(p.started, [&p] {
    const int size = platform::GraphicsQuality::current().surfaceSize;
    for (std::size_t i = 0; i < kSurfaces; ++i) {
      const auto surface = static_cast<Surface>(i);
      p.surfaces[i] = paintedAhead(kNames[i], size, [surface](float u, float v, int x, int y) {
        return surfacePicture(surface, u, v, x, y);
      });
    }
    p.road = paintedAhead("road", size, [](float u, float v, int x, int y) {
      // A kerb stone at each edge, a dashed white centre line, asphalt between.
      const float edge = std::min(u, 1.0f - u);
      // Kerb stones are laid out along u, so the road's v is passed in its place: four repeats of
      // two stones each make 8 stones per tile.
      if (edge < 0.035f) return surfacePicture(Surface::Kerb, v * 4.0f - std::floor(v * 4.0f), u, x, y);
      if (edge < 0.05f || (std::abs(u - 0.5f) < 0.012f && v < 0.5f)) {
        return surfacePicture(Surface::LaneMark, u, v, x, y);
      }
      // The asphalt darkens towards the kerb: full brightness from 0.14 inwards, a quarter darker
      // at 0.05, and half of that at 0.095.
      return asphalt(u, v, x, y) * (1.0f - 0.25f * glm::smoothstep(0.14f, 0.05f, edge));
    });
  });
}

std::shared_ptr<const platform::Sprite> Textures::of(Surface surface) {
  prepare();
  // Null in a headless run, where prepare() leaves the array empty, so callers need a plain colour
  // to fall back on.
  return painting().surfaces[static_cast<std::size_t>(surface)];
}

std::shared_ptr<const platform::Sprite> Textures::road() {
  prepare();
  return painting().road;
}
