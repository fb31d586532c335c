/*
 * Builds a ground polyline from corner points and answers questions about it by arc length. The
 * constructor samples bends and roundabouts into points, and through() flattens them, drops
 * repeats and records the running length of each, so points_ and arc_ match index by index.
 * Lookups find a segment in arc_ by binary search and interpolate within it, while distanceTo
 * scans the segments. Cutting a line with from() or until() goes through through() again, so the
 * arc lengths of the result start at 0.
 */
#include "levels/RouteLine.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace {
constexpr float kArcStep = 2.0f;  // metres between samples on a curve

glm::vec3 ground(glm::vec2 p) { return {p.x, 0.0f, p.y}; }
glm::vec2 rightOf(glm::vec2 d) { return {-d.y, d.x}; }
// Positive when b points clockwise of a seen from above, because the second component is z; the
// turn signs below follow this.
float cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Appends the arc round `centre` from `from` turning `angle` radians
// (positive: clockwise seen from above), its first point left out.
void addArc(std::vector<glm::vec3>& out, glm::vec2 centre, glm::vec2 from, float angle) {
  const glm::vec2 start = from - centre;
  // One step per 2 m of arc, rounded up, so the last sample lands exactly on the full angle.
  const int steps = std::max(2, static_cast<int>(std::ceil(glm::length(start) * std::fabs(angle) / kArcStep)));
  for (int i = 1; i <= steps; ++i) {
    const float a = angle * static_cast<float>(i) / static_cast<float>(steps);
    out.push_back(ground(centre + glm::vec2(start.x * std::cos(a) - start.y * std::sin(a),
                                            start.x * std::sin(a) + start.y * std::cos(a))));
  }
}

// Appends the way round the roundabout at `c` from the leg from `before` to
// the leg to `after`: a right bend onto the ring, anticlockwise round it, a
// right bend off it.
void addRoundabout(std::vector<glm::vec3>& out, glm::vec2 before, const RouteLine::Corner& c, glm::vec2 after) {
  const glm::vec2 in = glm::normalize(c.at - before), away = glm::normalize(after - c.at);
  const float ring = c.radius, bend = RouteLine::kRingBend, reach = RouteLine::ringReach(ring);
  // ringReach puts each bend's centre ring + bend from the roundabout's centre, so the two circles
  // just touch, at the fraction ring / (ring + bend) of the way out. For a ring of 20 the reach is
  // sqrt(400 + 600) = 31.6, the centres are 35 apart and the line joins the ring at 20 / 35.
  const glm::vec2 onLeg = c.at - in * reach, offLeg = c.at + away * reach;
  const glm::vec2 entryBend = onLeg + rightOf(in) * bend, exitBend = offLeg + rightOf(away) * bend;
  const glm::vec2 onRing = c.at + (entryBend - c.at) * (ring / (ring + bend));
  const glm::vec2 offRing = c.at + (exitBend - c.at) * (ring / (ring + bend));
  const auto angleBetween = [](glm::vec2 a, glm::vec2 b) { return std::atan2(cross(a, b), glm::dot(a, b)); };
  // The signed angle is the shorter way round, which may be clockwise. Going straight over a ring
  // of 20 gives about -129 degrees and stands; turning back gives about +51, which becomes -309.
  float round = angleBetween(onRing - c.at, offRing - c.at);
  if (round > -0.05f) round -= 2.0f * glm::pi<float>();  // anticlockwise is negative here
  out.push_back(ground(onLeg));
  addArc(out, entryBend, onLeg, angleBetween(onLeg - entryBend, onRing - entryBend));
  addArc(out, c.at, onRing, round);
  addArc(out, exitBend, offRing, angleBetween(offRing - exitBend, offLeg - exitBend));
}

// Appends the corner at `c` between legs from `before` and to `after`.
void addCorner(std::vector<glm::vec3>& out, glm::vec2 before, const RouteLine::Corner& c, glm::vec2 after) {
  const glm::vec2 in = c.at - before, outLeg = after - c.at;
  const float inLength = glm::length(in), outLength = glm::length(outLeg);
  if (inLength < 1e-3f || outLength < 1e-3f || c.radius <= 0.0f) {
    out.push_back(ground(c.at));
    return;
  }
  const glm::vec2 d1 = in / inLength, d2 = outLeg / outLength;
  const float turn = std::acos(std::clamp(glm::dot(d1, d2), -1.0f, 1.0f));
  // Nearly straight on there is nothing to round, and nearly straight back the tangent of half the
  // turn grows without bound, so both keep the plain point.
  if (turn < 1e-3f || turn > 3.1f) {
    out.push_back(ground(c.at));
    return;
  }
  // The arc touches each leg this far from the corner; at most half a leg.
  const float half = std::tan(turn * 0.5f);
  // Half a leg at most leaves the other half to the next corner, so their arcs cannot overlap. A
  // square turn of radius 10 between legs of 12 gets tangent 6 and so radius 6.
  const float tangent = std::min({c.radius * half, inLength * 0.5f, outLength * 0.5f});
  const float radius = tangent / half;
  const glm::vec2 start = c.at - d1 * tangent;
  const float side = d1.x * d2.y - d1.y * d2.x > 0.0f ? 1.0f : -1.0f;
  const glm::vec2 normal = glm::vec2(-d1.y, d1.x) * side;
  const glm::vec2 centre = start + normal * radius;
  const int steps = std::max(2, static_cast<int>(std::ceil(radius * turn / kArcStep)));
  // Unlike addArc this includes the first point, where the straight leg ends and the arc begins.
  for (int i = 0; i <= steps; ++i) {
    const float a = turn * static_cast<float>(i) / static_cast<float>(steps) * side;
    const glm::vec2 from = start - centre;
    const glm::vec2 rotated{from.x * std::cos(a) - from.y * std::sin(a), from.x * std::sin(a) + from.y * std::cos(a)};
    out.push_back(ground(centre + rotated));
  }
}
}  // namespace

RouteLine::RouteLine(const std::vector<Corner>& corners, bool closed) {
  const std::size_t n = corners.size();
  if (n == 0) return;
  std::vector<glm::vec3> points;
  for (std::size_t i = 0; i < n; ++i) {
    const bool end = !closed && (i == 0 || i + 1 == n);
    // An open line's ends have only one leg, and fewer than three points enclose no bend, so these
    // are kept as given, roundabout or not.
    if (end || n < 3) {
      points.push_back(ground(corners[i].at));
    } else if (corners[i].roundabout) {
      addRoundabout(points, corners[(i + n - 1) % n].at, corners[i], corners[(i + 1) % n].at);
    } else {
      addCorner(points, corners[(i + n - 1) % n].at, corners[i], corners[(i + 1) % n].at);
    }
  }
  // Repeating the first sampled point closes the loop, so its last segment counts towards the
  // length.
  if (closed && !points.empty()) points.push_back(points.front());
  *this = through(points);
}

float RouteLine::ringReach(float ringRadius) {
  return std::sqrt(ringRadius * ringRadius + 2.0f * ringRadius * kRingBend);
}

RouteLine RouteLine::through(const std::vector<glm::vec3>& points) {
  RouteLine line;
  float run = 0.0f;
  for (const glm::vec3& p : points) {
    const glm::vec3 flat{p.x, 0.0f, p.z};
    if (!line.points_.empty()) {
      // Measured from the last point kept, not the last one seen, so a run of tiny steps still
      // adds a point once it has moved a millimetre.
      const float step = glm::distance(flat, line.points_.back());
      if (step < 1e-3f) continue;  // repeated points would give no direction
      run += step;
    }
    line.points_.push_back(flat);
    line.arc_.push_back(run);
  }
  return line;
}

RouteLine RouteLine::from(float from) const {
  // pointAt clamps, so a start past the end leaves a single point and a length of 0.
  std::vector<glm::vec3> kept{pointAt(from)};
  for (std::size_t i = 0; i < points_.size(); ++i) {
    if (arc_[i] > from) kept.push_back(points_[i]);
  }
  return through(kept);
}

RouteLine RouteLine::until(float to) const {
  std::vector<glm::vec3> kept;
  for (std::size_t i = 0; i < points_.size(); ++i) {
    if (arc_[i] < to) kept.push_back(points_[i]);
  }
  kept.push_back(pointAt(to));
  return through(kept);
}

std::vector<glm::vec3> RouteLine::offset(float side) const {
  std::vector<glm::vec3> out;
  for (std::size_t i = 0; i < points_.size(); ++i) {
    // The mean of the legs either side keeps corners mitred.
    glm::vec3 along{0.0f};
    if (i > 0) along += glm::normalize(points_[i] - points_[i - 1]);
    if (i + 1 < points_.size()) along += glm::normalize(points_[i + 1] - points_[i]);
    // Where the line doubles back the two legs cancel out; the leg that starts here then decides
    // which side is right.
    if (glm::length(along) < 1e-4f) along = directionAt(arc_[i]);
    along = glm::normalize(along);
    out.push_back(points_[i] + glm::vec3(-along.z, 0.0f, along.x) * side);
  }
  return out;
}

std::size_t RouteLine::segmentAt(float s) const {
  // Picks the last point at or before s, so a point belongs to the segment it starts. With arcs
  // {0, 10, 25}, s = 10 gives segment 1 and s = 30 is held to 1. Callers must make sure there are
  // two points, or size() - 2 wraps round.
  const auto it = std::upper_bound(arc_.begin(), arc_.end(), s);
  const std::size_t i = it == arc_.begin() ? 0 : static_cast<std::size_t>(it - arc_.begin()) - 1;
  return std::min(i, points_.size() - 2);
}

glm::vec3 RouteLine::pointAt(float s) const {
  if (points_.size() < 2) return points_.empty() ? glm::vec3(0.0f) : points_.front();
  const std::size_t i = segmentAt(s);
  const float u = std::clamp((s - arc_[i]) / (arc_[i + 1] - arc_[i]), 0.0f, 1.0f);
  return glm::mix(points_[i], points_[i + 1], u);
}

glm::vec3 RouteLine::directionAt(float s) const {
  if (points_.size() < 2) return {0.0f, 0.0f, -1.0f};
  const std::size_t i = segmentAt(s);
  return glm::normalize(points_[i + 1] - points_[i]);
}

float RouteLine::headingAt(float s) const {
  const glm::vec3 d = directionAt(s);
  // Facing +X gives 90 and facing -X gives -90.
  return glm::degrees(std::atan2(d.x, -d.z));
}

float RouteLine::distanceTo(glm::vec3 p, float* s) const {
  if (points_.empty()) return 1e30f;
  const glm::vec2 q{p.x, p.z};
  const glm::vec2 first = q - glm::vec2(points_[0].x, points_[0].z);
  // Starting from the first point gives the skip test below a real bound, and answers for a line
  // of one point.
  float bestSquared = glm::dot(first, first);
  float best = std::sqrt(bestSquared);
  float at = 0.0f;
  for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
    const glm::vec2 a{points_[i].x, points_[i].z}, b{points_[i + 1].x, points_[i + 1].z};
    // A segment starting farther than its length (its arc length is no
    // shorter) beyond the best so far has no nearer point: most stop here.
    const glm::vec2 qa = q - a;
    const float reach = arc_[i + 1] - arc_[i] + best;
    // Compared squared to spare a root, with a little slack so that rounding cannot skip a segment
    // that matters.
    if (glm::dot(qa, qa) > reach * reach * 1.0001f + 1e-6f) continue;
    const glm::vec2 ab = b - a;
    const float u = std::clamp(glm::dot(q - a, ab) / std::max(glm::dot(ab, ab), 1e-9f), 0.0f, 1.0f);
    const glm::vec2 off = q - (a + ab * u);
    const float squared = glm::dot(off, off);
    if (squared > bestSquared) continue;  // no nearer: the root keeps order
    const float d = std::sqrt(squared);
    // Strictly nearer, so of two equally near places the one earlier along the line is kept.
    if (d < best) {
      bestSquared = squared;
      best = d;
      at = arc_[i] + u * (arc_[i + 1] - arc_[i]);
    }
  }
  if (s) *s = at;
  return best;
}
