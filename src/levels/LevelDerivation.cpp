/*
 * Turns the designer's source, where many places are given as a distance along a drawn route, into
 * world positions, and reports a place past the route's end as an error. derive() runs in an order
 * that matters: refusals come first, then the bus, the bays and a possible backing manoeuvre,
 * which replaces the route; passengers, arrows, patches and bridges follow, then the roads, rings
 * and actors' loops. Terrain and scenery come late because they keep clear of what is already in
 * the Level. The helpers add to that one Level, and chance is drawn from the source's seed.
 */
#include "levels/LevelDerivation.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/constants.hpp>

#include "levels/LevelElements.h"
#include "platform/core/Math.h"

namespace {
constexpr float kArrowSpacing = 25.0f;
constexpr float kWaypointSpacing = 8.0f;  // actors switch waypoint within 5 m
constexpr float kBehindStart = 10.0f;     // route drawn behind the bus
constexpr std::size_t kMaxScenery = 700;  // props a level may scatter
// Backing into a loading bay: the turn is wider than any bus turns (13 m at
// the tightest lock of the catalogue's least handy bus), the bus pulls up
// straight past it first, and backs straight for a bus length into the bay.
constexpr float kBackInTurn = 16.0f;
constexpr float kPullUp = 10.0f;
constexpr float kBayDepth = 13.0f;
constexpr float kDockDepth = 8.0f;  // the warehouse behind the bay
// A bridge's deck rises this high on ramps this long at each end, over a
// river that fails the level beside it; the water just under it fails nothing.
constexpr float kDeckHeight = 0.5f;
constexpr float kRamp = 5.0f;
constexpr float kUnderDeck = 3.0f;  // metres wider than the road

// Deterministic on every platform, unlike the standard distributions.
class Draw {
 public:
  // The added constant keeps seed 0 from starting at state 0, where the shifts and exclusive ors
  // below would yield 0 for ever.
  explicit Draw(unsigned seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}
  float unit() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Gives 0 to 0.99999, so 1 is not reached. Each call moves the state on, so adding or removing
    // one draw changes what later ones give.
    return static_cast<float>(state_ % 100000u) / 100000.0f;
  }
  float range(float a, float b) { return a + (b - a) * unit(); }
  bool chance(float p) { return unit() < p; }

 private:
  unsigned state_;
};

glm::vec3 rightOf(float heading) {
  // Heading 0 gives +X and heading 90 gives +Z, the right hand of a vehicle facing -Z and then +X.
  const float h = glm::radians(heading);
  return {std::cos(h), 0.0f, std::sin(h)};
}
glm::vec3 forwardOf(float heading) {
  const float h = glm::radians(heading);
  return {std::sin(h), 0.0f, -std::cos(h)};
}

Level::Pose along(const RouteLine& route, float at, float side = 0.0f) {
  // A positive side lies to the right of the direction of travel; the heading stays the road's
  // own.
  const float heading = route.headingAt(at);
  return {route.pointAt(at) + rightOf(heading) * side, heading};
}

// Everything scenery must keep clear of: lines with their half width, and boxes.
struct Keepout {
  // These point into the level's own route and roads, so no road may be added or removed while a
  // Keepout is in use.
  std::vector<std::pair<const RouteLine*, float>> lines;
  std::vector<Level::Area> areas;
  // Grows as scenery is placed, which keeps later pieces off earlier ones.
  std::vector<std::pair<glm::vec3, float>> circles;

  bool clear(glm::vec3 p, float radius) const {
    for (const auto& [line, half] : lines) {
      if (line->distanceTo(p) < half + radius) return false;
    }
    for (const Level::Area& a : areas) {
      const glm::vec3 d = p - a.pose.position;
      // A circle round the box, good for whichever way it is turned: a square's corner lies 0.707
      // of its side from the centre, so 0.72 encloses it. A 10 m square keeps 7.2 m plus the
      // radius.
      const float reach = std::max(a.size.x, a.size.z) * 0.72f + radius;
      if (glm::dot(glm::vec2(d.x, d.z), glm::vec2(d.x, d.z)) < reach * reach) return false;
    }
    for (const auto& [c, r] : circles) {
      if (glm::distance(glm::vec2(p.x, p.z), glm::vec2(c.x, c.z)) < r + radius) return false;
    }
    return true;
  }
};

struct Style {
  float spacing;           // metres along the route between candidates
  float nearest, deepest;  // metres from the road edge
  int rows;                // how many rows back from the road
  std::function<void(Level&, Draw&, Level::Pose, float, Keepout&)> place;
};

void building(Level& level, Keepout& keep, Level::Pose pose, glm::vec3 size, glm::vec3 colour, bool plain = false) {
  const float radius = std::hypot(size.x, size.z) * 0.5f;
  // Over the limit, or without room, the piece is dropped and not moved elsewhere. Callers have
  // drawn their random numbers by then, so the draws after it are not shifted.
  if (level.buildings.size() + level.trees.size() + level.rocks.size() >= kMaxScenery) return;
  if (!keep.clear(pose.position, radius)) return;
  keep.circles.push_back({pose.position, radius});
  level.buildings.push_back({pose, size, colour, plain});
}

void prop(Level& level, Keepout& keep, std::vector<Level::Prop>& into, glm::vec3 at, float scale, float radius) {
  if (level.buildings.size() + level.trees.size() + level.rocks.size() >= kMaxScenery) return;
  if (!keep.clear(at, radius)) return;
  keep.circles.push_back({at, radius});
  into.push_back({at, scale});
}

glm::vec3 shade(Draw& d, glm::vec3 base, float spread) {
  // One factor scales the three channels together, so the colour gets lighter or darker but keeps
  // its hue until a channel is clamped.
  return glm::clamp(base * d.range(1.0f - spread, 1.0f + spread), glm::vec3(0.0f), glm::vec3(1.0f));
}

// The look of each district: what stands beside its roads, and how densely.
Style styleOf(const std::string& district) {
  if (district == "downtown") {
    return {26.0f, 4.0f, 40.0f, 2, [](Level& l, Draw& d, Level::Pose p, float, Keepout& k) {
              const glm::vec3 size{d.range(14.0f, 22.0f), d.range(24.0f, 70.0f), d.range(14.0f, 22.0f)};
              const glm::vec3 tones[] = {{0.55f, 0.60f, 0.66f}, {0.70f, 0.68f, 0.62f}, {0.35f, 0.42f, 0.50f}};
              // An upper end of 2.99 makes the cast yield 0, 1 or 2, the valid indices of three
              // tones.
              building(l, k, p, size, shade(d, tones[static_cast<int>(d.range(0.0f, 2.99f))], 0.1f));
            }};
  }
  if (district == "suburb") {
    return {20.0f, 5.0f, 30.0f, 2, [](Level& l, Draw& d, Level::Pose p, float, Keepout& k) {
              if (d.chance(0.45f)) {
                prop(l, k, l.trees, p.position, d.range(0.9f, 1.4f), 2.0f);
                return;
              }
              const glm::vec3 tones[] = {{0.92f, 0.86f, 0.72f},
                                         {0.80f, 0.55f, 0.45f},
                                         {0.70f, 0.80f, 0.86f},
                                         {0.95f, 0.95f, 0.90f}};
              building(l, k, p, {d.range(8.0f, 11.0f), d.range(5.0f, 7.5f), d.range(8.0f, 10.0f)},
                       shade(d, tones[static_cast<int>(d.range(0.0f, 3.99f))], 0.05f));
            }};
  }
  if (district == "army-base") {
    return {18.0f, 3.0f, 34.0f, 2, [](Level& l, Draw& d, Level::Pose p, float depth, Keepout& k) {
              const glm::vec3 olive{0.42f, 0.45f, 0.30f};
              if (depth < 6.0f) {  // the fence along the road, with a watch tower now and then
                if (d.chance(0.22f)) {
                  building(l, k, p, {3.2f, 11.0f, 3.2f}, {0.50f, 0.44f, 0.34f}, true);
                } else {
                  building(l, k, p, {17.0f, 2.2f, 0.3f}, {0.60f, 0.62f, 0.60f}, true);
                }
                return;
              }
              if (d.chance(0.25f)) {
                prop(l, k, l.trees, p.position, d.range(0.8f, 1.1f), 2.0f);
              } else {
                building(l, k, p, {d.range(22.0f, 30.0f), 4.5f, d.range(8.0f, 10.0f)}, shade(d, olive, 0.08f));
              }
            }};
  }
  if (district == "dock") {
    return {22.0f, 4.0f, 36.0f, 2, [](Level& l, Draw& d, Level::Pose p, float, Keepout& k) {
              if (d.chance(0.5f)) {  // a stack of shipping containers
                const glm::vec3 colours[] = {{0.70f, 0.22f, 0.15f},
                                             {0.15f, 0.35f, 0.60f},
                                             {0.85f, 0.60f, 0.15f},
                                             {0.20f, 0.50f, 0.35f}};
                // One to three containers high: 2.6, 5.2 or 7.8 m.
                building(l, k, p, {12.0f, 2.6f * static_cast<float>(1 + static_cast<int>(d.range(0.0f, 2.99f))), 2.6f},
                         colours[static_cast<int>(d.range(0.0f, 3.99f))], true);
              } else if (d.chance(0.2f)) {  // a crane's tower
                building(l, k, p, {3.0f, 30.0f, 3.0f}, {0.85f, 0.65f, 0.15f}, true);
              } else {
                building(l, k, p, {d.range(26.0f, 36.0f), d.range(9.0f, 13.0f), d.range(18.0f, 24.0f)},
                         shade(d, {0.55f, 0.52f, 0.48f}, 0.12f));
              }
            }};
  }
  if (district == "dunes") {
    return {16.0f, 4.0f, 50.0f, 2, [](Level& l, Draw& d, Level::Pose p, float, Keepout& k) {
              if (d.chance(0.85f)) {
                const float s = d.range(4.0f, 9.0f);
                prop(l, k, l.rocks, p.position, s, s * 1.2f);
              } else {
                prop(l, k, l.trees, p.position, d.range(0.6f, 0.9f), 1.5f);
              }
            }};
  }
  if (district == "forest") {
    return {9.0f, 3.0f, 40.0f, 3, [](Level& l, Draw& d, Level::Pose p, float, Keepout& k) {
              if (d.chance(0.88f)) {
                prop(l, k, l.trees, p.position, d.range(1.1f, 1.9f), 2.2f);
              } else {
                const float s = d.range(0.8f, 1.6f);
                prop(l, k, l.rocks, p.position, s, s * 1.2f);
              }
            }};
  }
  if (district == "canyon") {
    return {12.0f, 4.0f, 22.0f, 2, [](Level& l, Draw& d, Level::Pose p, float, Keepout& k) {
              const float s = d.range(5.0f, 11.0f);
              prop(l, k, l.rocks, p.position, s, s * 1.1f);
            }};
  }
  // hills: rocks and a few trees on open ground
  return {14.0f, 4.0f, 45.0f, 2, [](Level& l, Draw& d, Level::Pose p, float, Keepout& k) {
            if (d.chance(0.55f)) {
              prop(l, k, l.trees, p.position, d.range(0.9f, 1.5f), 2.0f);
            } else {
              const float s = d.range(0.8f, 2.6f);
              prop(l, k, l.rocks, p.position, s, s * 1.2f);
            }
          }};
}

// Arc lengths along `loop` of the middle of each stretch where it is on the road.
std::vector<float> crossings(const RouteLine& loop, const RouteLine& route, float half) {
  std::vector<float> found;
  float start = -1.0f;
  for (float s = 0.0f; s <= loop.length(); s += 1.0f) {
    const bool on = route.distanceTo(loop.pointAt(s)) < half;
    // -1 in `start` means the loop is off the road. A stretch entered at 40 m and first found off
    // at 54 m gives a crossing at 47 m.
    if (on && start < 0.0f) start = s;
    if (!on && start >= 0.0f) {
      found.push_back((start + s) * 0.5f);
      start = -1.0f;
    }
  }
  if (start >= 0.0f) found.push_back((start + loop.length()) * 0.5f);
  return found;
}

// Smooth noise in 0..1 from hashed lattice values, a few octaves.
float noise(glm::vec2 p, unsigned seed) {
  const auto lattice = [seed](int x, int z) {
    // Unsigned arithmetic wraps, so negative cells hash as well as positive ones, and the same
    // cell and seed give the same value.
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(z) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
  };
  float sum = 0.0f, weight = 0.0f, amplitude = 1.0f;
  for (int octave = 0; octave < 3; ++octave) {
    const glm::vec2 q = p * static_cast<float>(1 << octave);
    // floor() and not a bare cast, which rounds towards zero: -0.3 belongs to cell -1 with
    // fraction 0.7.
    const int x = static_cast<int>(std::floor(q.x)), z = static_cast<int>(std::floor(q.y));
    glm::vec2 f = q - glm::vec2(static_cast<float>(x), static_cast<float>(z));
    // Flattens the blend at cell borders, so the hills show no creases there.
    f = f * f * (3.0f - 2.0f * f);
    const float a = glm::mix(lattice(x, z), lattice(x + 1, z), f.x);
    const float b = glm::mix(lattice(x, z + 1), lattice(x + 1, z + 1), f.x);
    sum += glm::mix(a, b, f.y) * amplitude;
    weight += amplitude;
    amplitude *= 0.45f;
  }
  // The weights add up to 1 + 0.45 + 0.2025, so dividing by them brings the sum back into 0..1.
  return sum / weight;
}

// Hills of the district's height and breadth, level with every road and
// place: the roads run in the valleys.
void raiseTerrain(Level& level, const std::string& district, unsigned seed) {
  struct Relief {
    float height, breadth;  // metres
  };
  const Relief relief = district == "canyon"   ? Relief{42.0f, 150.0f}
                        : district == "dunes"  ? Relief{10.0f, 55.0f}
                        : district == "forest" ? Relief{14.0f, 140.0f}
                                               : Relief{26.0f, 190.0f};
  constexpr float kMargin = 260.0f, kSpacing = 8.0f;
  glm::vec2 low(1e9f), high(-1e9f);
  for (const glm::vec3& p : level.route.points()) {
    low = glm::min(low, glm::vec2(p.x, p.z));
    high = glm::max(high, glm::vec2(p.x, p.z));
  }
  Terrain& t = level.terrain;
  t.spacing = kSpacing;
  t.origin = low - glm::vec2(kMargin);
  // One extra for the fraction the cast drops and one because n cells need n + 1 posts. A route
  // 400 m wide gives 920 / 8 + 2 = 117 columns, which span 928 m.
  t.columns = static_cast<int>((high.x - low.x + 2.0f * kMargin) / kSpacing) + 2;
  t.rows = static_cast<int>((high.y - low.y + 2.0f * kMargin) / kSpacing) + 2;
  t.heights.assign(static_cast<std::size_t>(t.columns * t.rows), 0.0f);
  std::vector<const RouteLine*> lines{&level.route};
  for (const RouteLine& r : level.roads) lines.push_back(&r);
  std::vector<std::pair<glm::vec2, float>> places;  // centre, radius kept level
  for (const auto& [name, areas] : level.patchLists()) {
    for (const Level::Area& a : *areas)
      places.push_back({{a.pose.position.x, a.pose.position.z}, glm::length(glm::vec2(a.size.x, a.size.z)) * 0.5f});
  }
  for (const Level::Pose& b : level.bays) places.push_back({{b.position.x, b.position.z}, 12.0f});
  if (level.backIn()) {
    const Level::Area& y = level.yard;
    places.push_back({{y.pose.position.x, y.pose.position.z}, glm::length(glm::vec2(y.size.x, y.size.z)) * 0.5f});
  }
  places.push_back({{level.driverStart.position.x, level.driverStart.position.z}, 8.0f});
  const float half = level.roadWidth * 0.5f;
  for (int r = 0; r < t.rows; ++r) {
    for (int c = 0; c < t.columns; ++c) {
      const glm::vec2 at = t.origin + glm::vec2(static_cast<float>(c), static_cast<float>(r)) * kSpacing;
      const float edge = std::min({static_cast<float>(c), static_cast<float>(r), static_cast<float>(t.columns - 1 - c),
                                   static_cast<float>(t.rows - 1 - r)}) *
                         kSpacing;
      // Distance from the post to the nearest road edge or place; negative inside one, where the
      // ground stays at 0.
      float clear = 1e9f;
      for (const RouteLine* line : lines) clear = std::min(clear, line->distanceTo({at.x, 0.0f, at.y}) - half);
      for (const auto& [centre, radius] : places) clear = std::min(clear, glm::distance(at, centre) - radius);
      // Flat up to 10 m from what must stay level, full height from 60 m, and fading to 0 over the
      // last 90 m of the grid. A post 35 m clear and well inside has rise 0.5; with noise 0.5 and
      // 26 m hills it stands 6.5 m high.
      const float rise = glm::smoothstep(10.0f, 60.0f, clear) * glm::smoothstep(0.0f, 90.0f, edge);
      if (rise <= 0.0f) continue;
      t.heights[static_cast<std::size_t>(r * t.columns + c)] = relief.height * rise * noise(at / relief.breadth, seed);
    }
  }
}

// The route runs on past the yard's mouth, stops, and backs round a quarter
// turn into the bay at the back of the yard; the bay faces out, as the bus
// stands in it. The road on past the stop stays a road.
void backIntoLastBay(Level& level, const RouteLine& road, float side) {
  // Read before the last bay's distance is replaced below, as it still marks the mouth. With the
  // mouth at 200 m the bus stops at 226 m, backs 10 m straight, rounds the 16 m arc and ends 13 m
  // further in.
  const float mouth = level.bayDistances.back();
  const float stop = mouth + kBackInTurn + kPullUp;
  const glm::vec3 j = road.pointAt(mouth);
  const glm::vec3 ahead = road.directionAt(mouth);
  const glm::vec3 in = rightOf(road.headingAt(mouth)) * side;  // from the road into the yard
  std::vector<glm::vec3> points = road.until(stop).points();
  const glm::vec3 centre = j + (ahead + in) * kBackInTurn;
  constexpr int kArcSteps = 12;
  for (int k = 0; k <= kArcSteps; ++k) {
    const float a = glm::radians(90.0f) * static_cast<float>(k) / static_cast<float>(kArcSteps);
    // From 16 m ahead of the mouth on the road at k = 0 to 16 m into the yard at k = 12, bulging
    // towards the mouth.
    points.push_back(centre - in * (kBackInTurn * std::cos(a)) - ahead * (kBackInTurn * std::sin(a)));
  }
  const glm::vec3 bay = j + in * (kBackInTurn + kBayDepth);
  points.push_back(bay);
  level.route = RouteLine::through(points);
  level.reverseFrom = stop;
  level.bays.back() = {bay, platform::headingOf(-in)};
  // The bay now lies at the end of the new route, so its distance is the whole length and no
  // longer the mouth's.
  level.bayDistances.back() = level.route.length();
  if (road.length() > stop + 1.0f) level.roads.push_back(road.from(stop));

  // The yard: from the road's edge to the warehouse, from a bus length
  // behind the mouth (room for the passengers by the door) to past the turn.
  const float half = level.roadWidth * 0.5f;
  // Measured from the mouth, into the yard and along the road. On a 10 m road that is 5 to 37.5 m
  // in and -14 to 21 m along, a yard of 32.5 x 35 m.
  const float near = half, far = kBackInTurn + kBayDepth + Level::kBaySize.y * 0.5f + 1.5f;
  const float back = -(half + 9.0f), front = kBackInTurn + half;
  level.yard = {{j + in * ((near + far) * 0.5f) + ahead * ((back + front) * 0.5f), road.headingAt(mouth)},
                {far - near, 2.0f, front - back}};
}

// A roundabout's ring is a road of its own round the island, and each arm
// the route does not take is a short stub, so it reads as a junction.
void addRoundabout(Level& level, std::size_t point, glm::vec2 before, const RouteLine::Corner& c, glm::vec2 after) {
  constexpr int kRingSteps = 64;
  constexpr float kStub = 28.0f;  // metres of arm beyond the ring
  const glm::vec3 centre{c.at.x, 0.0f, c.at.y};
  std::vector<glm::vec3> ring;
  for (int k = 0; k <= kRingSteps; ++k) {
    // The negative angle runs the ring counterclockwise seen from above; the last step lands on
    // the first point again and closes it.
    const float a = -glm::two_pi<float>() * static_cast<float>(k) / static_cast<float>(kRingSteps);
    ring.push_back(centre + glm::vec3(std::cos(a), 0.0f, std::sin(a)) * c.radius);
  }
  level.roads.push_back(RouteLine::through(ring));
  const glm::vec2 taken[] = {glm::normalize(before - c.at), glm::normalize(after - c.at)};
  const float first = std::atan2(taken[0].y, taken[0].x);
  for (int k = 1; k < 4; ++k) {
    const float a = first + glm::half_pi<float>() * static_cast<float>(k);
    const glm::vec2 arm{std::cos(a), std::sin(a)};
    // Arms lie at right angles from the first one taken; one within about 45 degrees of a way the
    // route uses is left out. A route going straight over leaves two stubs, one on each side.
    if (std::any_of(std::begin(taken), std::end(taken), [&](glm::vec2 t) { return glm::dot(t, arm) > 0.7f; })) continue;
    const glm::vec3 out{arm.x, 0.0f, arm.y};
    level.roads.push_back(
        RouteLine::through({centre + out * c.radius, centre + out * (c.radius + level.roadWidth * 0.5f + kStub)}));
  }
  // Where the route joins and leaves is filled in later by markRings(), once the ring's entry
  // exists and the route is final.
  level.roundabouts.push_back({point, centre, c.radius});
}

// Where the route meets each ring: on it where it runs at the ring's
// radius, in its mouth where its road overlaps the ring's.
void markRings(Level& level) {
  for (Level::Roundabout& r : level.roundabouts) {
    bool seen = false, mouth = false;
    for (float s = 0.0f; s <= level.route.length(); s += 0.25f) {
      const float d = glm::distance(level.route.pointAt(s), r.centre);
      // Two roads of equal width overlap once their middles are closer than one road width. The
      // first and last such samples bound the mouths.
      if (d < r.radius + level.roadWidth) {
        if (!mouth) r.mouthFrom = s;
        r.mouthTo = s;
        mouth = true;
      }
      // Without a sample on the ring both ends keep their 0, which LevelCheck reports as a route
      // that misses it.
      if (d < r.radius + 0.05f) {
        if (!seen) r.onRing = s;
        r.offRing = s;
        seen = true;
      }
    }
  }
}

// The warehouse the loading bay backs onto.
Level::Building dockOf(const Level& level) {
  const Level::Pose& bay = level.bays.back();
  const glm::vec3 in = -forwardOf(bay.heading);
  // Its front face stands on the yard's far edge, 8.5 m behind the bay's middle, and the further 4
  // m is half its own depth. The extra quarter turn lays the 8 m side along the way in and the 24
  // m side across the bay.
  return {{bay.position + in * (Level::kBaySize.y * 0.5f + 1.5f + kDockDepth * 0.5f), bay.heading + 90.0f},
          {kDockDepth, 7.0f, 24.0f},
          {0.62f, 0.58f, 0.52f},
          false};
}

void scatter(Level& level, const std::string& district, unsigned seed) {
  Keepout keep;
  const float half = level.roadWidth * 0.5f;
  keep.lines.push_back({&level.route, half + 1.5f});
  for (const RouteLine& road : level.roads) keep.lines.push_back({&road, half + 1.0f});
  for (const auto& [name, areas] : level.patchLists()) {
    keep.areas.insert(keep.areas.end(), areas->begin(), areas->end());
  }
  // Room for the passengers and the driver to walk.
  for (const Level::Pose& p : level.passengers) keep.circles.push_back({p.position, 4.0f});
  keep.circles.push_back({level.driverStart.position, 4.0f});
  keep.circles.push_back({level.busStart.position, 60.0f});  // room to turn round at the start
  for (const Level::Pose& b : level.bays) keep.circles.push_back({b.position, 9.0f});
  for (const Level::Roundabout& r : level.roundabouts)
    keep.circles.push_back({r.centre, r.radius + half + 10.0f});  // an open square round the ring
  if (level.backIn()) {
    keep.areas.push_back(level.yard);
    // derive() adds the warehouse afterwards, so its ground is held free now: its corners lie
    // 12.65 m from its middle.
    keep.circles.push_back({dockOf(level).pose.position, 13.0f});
  }

  const Style style = styleOf(district);
  Draw draw(seed);
  for (const RouteLine* line : [&] {
         std::vector<const RouteLine*> lines{&level.route};
         for (const RouteLine& r : level.roads) lines.push_back(&r);
         return lines;
       }()) {
    for (float s = style.spacing * 0.5f; s < line->length(); s += style.spacing) {
      for (const float side : {-1.0f, 1.0f}) {
        for (int row = 0; row < style.rows; ++row) {
          // The first row hugs the road and later ones spread from 12 m further back per row to
          // the deepest. In the forest that is 3 to 6 m, 15 to 40 m and 27 to 40 m from the edge.
          const float depth = row == 0 ? style.nearest + draw.range(0.0f, 3.0f)
                                       : draw.range(style.nearest + 12.0f * static_cast<float>(row), style.deepest);
          const float heading = line->headingAt(s);
          // On the left the piece is turned half round, so the same flank faces the road on both
          // sides.
          Level::Pose pose{line->pointAt(s + draw.range(-3.0f, 3.0f)) + rightOf(heading) * side * (half + depth),
                           heading + (side > 0.0f ? 0.0f : 180.0f)};
          // Row 0 faces the road across its depth, so keep its own half depth clear too.
          style.place(level, draw, pose, depth, keep);
        }
      }
    }
  }
}
}  // namespace

Level LevelDerivation::derive(const LevelSource& source, int mode, const std::string& fileName) {
  Level level;
  level.mode = mode;
  level.name = source.name;
  level.clock = source.clock;
  level.district = source.district;
  level.theme = source.theme;
  level.roadWidth = source.roadWidth;
  LevelRules::planFor(mode, source.bays.size(), &level.plan);

  // The route starts a little behind the bus, so the road runs on behind it.
  RouteLine line(source.route);
  const float length = line.length();
  const float behind = std::min(source.start, kBehindStart);
  // Everything is placed along the road the designer drew; the route the
  // bus follows is that road unless it backs into its last bay.
  const RouteLine road = source.start <= length ? line.from(source.start - behind) : line;
  const auto refused = [&] {
    // A refused level keeps nothing but its length, so a caller sees no half-made lists beside the
    // error.
    level = Level{};
    level.routeLength = road.length();
  };
  const auto past = [&](const std::string& field, float at) {
    if (at <= length) return false;
    refused();
    level.error = fmt::format("{}: {}: {:.0f} m is past the end of the route ({:.0f} m)", fileName, field, at, length);
    return true;
  };
  if (past("start", source.start)) return level;
  for (std::size_t k = 0; k < source.bays.size(); ++k) {
    if (past(fmt::format("bays[{}]", k), source.bays[k].at)) return level;
  }
  for (std::size_t i = 0; i < source.checkpoints.size(); ++i) {
    if (past(fmt::format("checkpoints[{}]", i), source.checkpoints[i])) return level;
  }
  for (std::size_t i = 0; i < source.coinBoxes.size(); ++i) {
    if (past(fmt::format("coinBoxes[{}]", i), source.coinBoxes[i].at)) return level;
  }
  for (std::size_t i = 0; i < source.checkposts.size(); ++i) {
    if (past(fmt::format("checkposts[{}]", i), source.checkposts[i])) return level;
  }
  std::vector<std::pair<std::string, const std::vector<LevelSource::Patch>*>> patchLists{{"water", &source.water},
                                                                                         {"failureZones",
                                                                                          &source.failureZones}};
  for (const auto& [field, patches] : source.elements) patchLists.emplace_back(field, &patches);
  patchLists.emplace_back("fords", &source.fords);
  patchLists.emplace_back("bridges", &source.bridges);
  for (const auto& [name, list] : patchLists) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      if (past(fmt::format("{}[{}].at", name, i), (*list)[i].spot.at)) return level;
    }
  }
  if (source.backIn != 0) {
    // With the bay at 180 m the drawn route must reach 206 m, or there is no road to pull up on.
    if (const float need = source.bays.back().at + kBackInTurn + kPullUp; need > length) {
      refused();
      level.error = fmt::format(
          "{}: bays[{}]: a bay backed into needs {:.0f} m of route past it to pull up; the route "
          "ends {:.0f} m past",
          fileName, source.bays.size() - 1, kBackInTurn + kPullUp, length - source.bays.back().at);
      return level;
    }
  }
  level.route = road;
  // With the start at 30 m the road is cut at 20 m, so the bus stands at 10 m and a bay given at
  // 100 m lies at 80 m.
  const float offset = source.start - behind;  // source metres = level metres + offset
  // Bound to the drawn road and not to level.route, so later places keep their distances even
  // after the route is replaced by one that backs.
  const RouteLine& route = road;
  const auto at = [offset](float s) { return s - offset; };

  level.busStart = along(route, at(source.start));
  const Level::Pose& bus = level.busStart;
  level.driverStart.position =
      bus.position + rightOf(bus.heading) * source.driver.x + forwardOf(bus.heading) * source.driver.y;
  // The offset is in the bus's frame, where ahead is negative z, hence the minus.
  level.entryPoint =
      bus.position + rightOf(bus.heading) * Level::kEntryPoint.x - forwardOf(bus.heading) * Level::kEntryPoint.z;
  level.driverStart.heading = platform::headingOf(level.entryPoint - level.driverStart.position);

  for (const LevelSource::Spot& b : source.bays) {
    level.bays.push_back(along(route, at(b.at), b.side));
    level.bayDistances.push_back(at(b.at));
  }
  // After the bays are placed, since it moves the last one, and before the passengers, who wait
  // beside the bay where it ends up.
  if (source.backIn != 0) backIntoLastBay(level, road, static_cast<float>(source.backIn));
  level.routeLength = level.route.length();
  for (std::size_t i = 0; i < source.passengers.size(); ++i) {
    const Level::Pose& bay = level.bays[LevelRules::pickupBay(level.plan, i)];
    const glm::vec3 wait =
        bay.position + rightOf(bay.heading) * source.passengers[i].x + forwardOf(bay.heading) * source.passengers[i].y;
    level.passengers.push_back({wait, platform::headingOf(bay.position - wait)});
    level.passengerPaths.push_back({wait});
  }
  float from = at(source.start);
  for (float bayAt : level.bayDistances) {
    std::vector<Level::Pose> group;
    // The first arrow comes 15 m after the start or the last bay, the rest every 25 m, none within
    // 12 m of the next. From 10 m to a bay at 100 m that is 25, 50 and 75 m.
    for (float s = from + 15.0f; s < bayAt - 12.0f; s += kArrowSpacing) group.push_back(along(route, s));
    level.arrows.push_back(std::move(group));
    from = bayAt;
  }
  for (float s : source.checkpoints) level.checkpoints.push_back(along(route, at(s)));
  for (const LevelSource::Spot& c : source.coinBoxes)
    level.coinBoxes.push_back(along(route, at(c.at), c.side).position);
  for (float s : source.checkposts) level.checkposts.push_back(along(route, at(s)));
  const auto areas = [&](const std::vector<LevelSource::Patch>& patches, float height) {
    std::vector<Level::Area> out;
    for (const LevelSource::Patch& p : patches) {
      out.push_back({along(route, at(p.spot.at), p.spot.side), {p.size.x, height, p.size.y}});
    }
    return out;
  };
  level.water = areas(source.water, 2.0f);
  level.failureZones = areas(source.failureZones, 4.0f);
  for (const LevelElementKind& kind : LevelElements::kinds()) {
    // Patches under a field that no declared kind has are left out, as their height comes from the
    // kind.
    if (const auto found = source.elements.find(kind.field); found != source.elements.end()) {
      level.elements[kind.field] = areas(found->second, kind.height);
    }
  }
  level.fords = areas(source.fords, 2.0f);
  for (const LevelSource::Patch& b : source.bridges) {
    // For a river patch 53 m across a 10 m road, 13 m under the deck is a ford and 20 m of water
    // is left on each side, centred 16.5 m out. The water then begins 6.5 m from the route's
    // middle, half a metre clear of the 6 m within which LevelCheck refuses it.
    const float under = source.roadWidth + kUnderDeck;
    const float bank = (b.size.x - under) * 0.5f;
    level.bridges.push_back({along(route, at(b.spot.at)), {source.roadWidth, kDeckHeight, b.size.y + 2.0f * kRamp}});
    level.fords.push_back({along(route, at(b.spot.at)), {under, 2.0f, b.size.y}});
    for (const float side : {-1.0f, 1.0f}) {
      level.water.push_back({along(route, at(b.spot.at), side * (under + bank) * 0.5f), {bank, 2.0f, b.size.y}});
    }
  }

  for (const auto& road : source.roads) level.roads.emplace_back(road);
  // The first and last points are left out, as a ring needs a neighbour on either side for its
  // arms.
  for (std::size_t i = 1; i + 1 < source.route.size(); ++i) {
    if (source.route[i].roundabout)
      addRoundabout(level, i, source.route[i - 1].at, source.route[i], source.route[i + 1].at);
  }
  markRings(level);
  for (const LevelSource::Actor& a : source.roadActors) {
    Level::Actor actor;
    actor.colour = a.colour;
    actor.speed = a.speed;
    const RouteLine loop(a.loop, true);
    // Stops half a spacing early so that the last waypoint is not crowded against the first. A 101
    // m loop ends at 96 m, 5 m from closing; a 100 m one at 88 m, 12 m from it.
    for (float s = 0.0f; s < loop.length() - kWaypointSpacing * 0.5f; s += kWaypointSpacing) {
      actor.waypoints.push_back(loop.pointAt(s));
    }
    // The actor waits at every crossing while the bus is in it, and at the
    // designer's own stops.
    const float box = source.roadWidth + 3.0f;  // the crossing, a little over
    for (const float s : crossings(loop, level.route, source.roadWidth * 0.5f)) {
      actor.stoppingPoints.push_back({{loop.pointAt(s), loop.headingAt(s)}, {box, 4.0f, box}});
    }
    for (const glm::vec2& stop : a.stops) {
      const glm::vec3 p{stop.x, 0.0f, stop.y};
      float s = 0.0f;
      loop.distanceTo(p, &s);
      // The stop stays where the designer put it and borrows just the heading of the nearest point
      // on the loop; LevelCheck reports one more than 2 m off.
      actor.stoppingPoints.push_back({{p, loop.headingAt(s)}, {box, 4.0f, box}});
    }
    // Listed as a road, so the ground stays level under it and scenery keeps off.
    level.roads.push_back(loop);
    level.roadActors.push_back(std::move(actor));
  }
  // Needs the patches, bays and roads complete, as it flattens the ground round them.
  if (mode == 1) raiseTerrain(level, source.district, source.seed);
  scatter(level, source.district, source.seed);
  // Added directly and after scatter(), whose reserved circle would otherwise turn it away; the
  // limit on scenery does not apply to it.
  if (level.backIn()) level.buildings.push_back(dockOf(level));
  // Off-road scenery stands on the hills.
  for (auto* props : {&level.trees, &level.rocks}) {
    for (Level::Prop& p : *props) p.position.y = level.terrain.at(p.position);
  }
  return level;
}
