#pragma once
#include <glm/glm.hpp>
#include <vector>

// A line on the ground made from a designer's control points: straight
// between them, rounded at each inner point by a circular arc of the
// point's corner radius (a radius too big for the legs beside it shrinks
// to fit), or driven round as a roundabout. Sampled finely enough to draw
// and to follow. y is always 0.
class RouteLine {
 public:
  struct Corner {
    glm::vec2 at{0.0f};   // x, z
    float radius = 0.0f;  // 0: a sharp corner
    // The point is a roundabout's centre and `radius` its ring's: the line
    // bends right onto the ring, goes round it anticlockwise seen from
    // above (traffic keeps right) and bends right off it.
    bool roundabout = false;
  };
  // Radius of the bends onto and off a ring: wider than any bus turns.
  static constexpr float kRingBend = 15.0f;
  // How far from a roundabout's centre along each leg the line leaves it.
  static float ringReach(float ringRadius);

  RouteLine() = default;
  // `closed`: the last point joins the first and that corner is rounded too.
  explicit RouteLine(const std::vector<Corner>& corners, bool closed = false);
  // A line through the given points as they are.
  static RouteLine through(const std::vector<glm::vec3>& points);
  // The part of this line from arc length `from` on.
  RouteLine from(float from) const;
  // The part of this line up to arc length `to`.
  RouteLine until(float to) const;
  // The line's points moved `side` metres to its right (negative: left):
  // a kerb, a lane.
  std::vector<glm::vec3> offset(float side) const;

  const std::vector<glm::vec3>& points() const { return points_; }
  float length() const { return arc_.empty() ? 0.0f : arc_.back(); }
  glm::vec3 pointAt(float s) const;
  // Unit direction of travel at arc length s.
  glm::vec3 directionAt(float s) const;
  // Heading in degrees clockwise from above, 0 facing -Z.
  float headingAt(float s) const;
  // Distance on the ground from `p` to the line; `s` (if given) gets the
  // arc length of the nearest point.
  float distanceTo(glm::vec3 p, float* s = nullptr) const;

 private:
  std::size_t segmentAt(float s) const;
  std::vector<glm::vec3> points_;
  std::vector<float> arc_;
};
