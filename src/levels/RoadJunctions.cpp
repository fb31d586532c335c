/*
 * Finds where roads cross and cuts each one into stretches inside and outside those crossings,
 * measured in arc length. The constructor does the geometry once, pair by pair, and leaves a
 * sorted, disjoint list per road. The later queries subtract that list from the whole road, and
 * the kerb query also removes samples that land on a road. Merging and subtracting intervals are
 * shared steps, and subtraction relies on merged gaps.
 */
#include "levels/RoadJunctions.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kShallowest = 0.34f;  // sine of the narrowest crossing angle made a junction

glm::vec2 flat(glm::vec3 v) { return {v.x, v.z}; }
float cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

struct Crossing {
  float a, b;  // arc length on each road
  glm::vec2 at;
};

// Every point where the two lines cross, with its arc length on each.
std::vector<Crossing> crossingsOf(const RouteLine& one, const RouteLine& two) {
  std::vector<Crossing> found;
  const auto& p = one.points();
  const auto& q = two.points();
  float runP = 0.0f;
  for (std::size_t i = 0; i + 1 < p.size(); ++i) {
    const glm::vec2 a = flat(p[i]), ab = flat(p[i + 1]) - a;
    float runQ = 0.0f;
    for (std::size_t j = 0; j + 1 < q.size(); ++j) {
      const glm::vec2 c = flat(q[j]), cd = flat(q[j + 1]) - c;
      const float d = cross(ab, cd);
      // Near-parallel segments have no single meeting point, and the divisions below would blow
      // up.
      if (std::fabs(d) > 1e-9f) {
        const float u = cross(c - a, cd) / d, v = cross(c - a, ab) / d;
        // Half-open ranges give a crossing at a joint to the segment that starts there, not to
        // both.
        if (u >= 0.0f && u < 1.0f && v >= 0.0f && v < 1.0f) {
          const glm::vec2 at = a + ab * u;
          // Rounding at a joint can still find one crossing twice, so hits within a metre count as
          // one.
          const bool again = std::any_of(found.begin(), found.end(),
                                         [&](const Crossing& f) { return glm::distance(f.at, at) < 1.0f; });
          if (!again) found.push_back({runP + u * glm::length(ab), runQ + v * glm::length(cd), at});
        }
      }
      runQ += glm::length(cd);
    }
    runP += glm::length(ab);
  }
  return found;
}

std::vector<RoadJunctions::Stretch> merged(std::vector<RoadJunctions::Stretch> list) {
  std::sort(list.begin(), list.end());
  std::vector<RoadJunctions::Stretch> out;
  for (const auto& s : list) {
    // Touching stretches join too: {10, 20} and {20, 30} become {10, 30}.
    if (!out.empty() && s.first <= out.back().second) {
      out.back().second = std::max(out.back().second, s.second);
    } else {
      out.push_back(s);
    }
  }
  return out;
}
}  // namespace

RoadJunctions::RoadJunctions(const std::vector<const RouteLine*>& roads, float width)
    : roads_(roads), half_(width * 0.5f) {
  const float half = half_;
  inside_.resize(roads.size());
  for (const RouteLine* r : roads) lengths_.push_back(r->length());
  for (std::size_t i = 0; i < roads.size(); ++i) {
    for (std::size_t j = i + 1; j < roads.size(); ++j) {
      for (const Crossing& c : crossingsOf(*roads[i], *roads[j])) {
        const glm::vec2 da = flat(roads[i]->directionAt(c.a)), db = flat(roads[j]->directionAt(c.b));
        // Directions are unit length, so the cross product is the sine of the angle and the dot
        // product its cosine.
        const float sine = std::fabs(cross(da, db));
        if (sine < kShallowest) continue;
        // Far enough along each road that its whole width is past the other's.
        const float reach = half * (1.0f + std::fabs(glm::dot(da, db))) / sine;
        const std::pair<std::size_t, float> ends[] = {{i, c.a}, {j, c.b}};
        for (const auto& [road, s] : ends) {
          // With width 10, a right angle reaches 5 m each way and 30 degrees about 18.7 m;
          // clamping keeps a junction near an end on the road.
          inside_[road].push_back({std::max(s - reach, 0.0f), std::min(s + reach, roads[road]->length())});
        }
      }
    }
  }
  for (auto& list : inside_) list = merged(list);
}

std::vector<RoadJunctions::Stretch> RoadJunctions::stretches(std::size_t road) const {
  return without({{0.0f, lengths_[road]}}, inside_[road]);
}

std::vector<RoadJunctions::Stretch> RoadJunctions::kerb(std::size_t road, float side, std::vector<Stretch> gaps) const {
  constexpr float kStep = 1.0f;
  const RouteLine& line = *roads_[road];
  for (float s = 0.0f; s <= line.length(); s += kStep) {
    const glm::vec3 d = line.directionAt(s);
    const glm::vec3 at = line.pointAt(s) + glm::vec3(-d.z, 0.0f, d.x) * side;
    // The road itself counts too: a route may come back across itself, and
    // the kerb stands off its own road by more than half its width.
    for (std::size_t other = 0; other < roads_.size(); ++other) {
      // For width 10, `side` must exceed 5.1 in size, or the road's own line removes its whole
      // kerb.
      if (roads_[other]->distanceTo(at) < half_ + 0.1f) {
        // A metre each way makes neighbouring hits overlap, so they merge into one gap.
        gaps.push_back({s - kStep, s + kStep});
        break;
      }
    }
  }
  return without(stretches(road), std::move(gaps));
}

std::vector<RoadJunctions::Stretch> RoadJunctions::without(const std::vector<Stretch>& from,
                                                           std::vector<Stretch> gaps) {
  gaps = merged(std::move(gaps));
  std::vector<Stretch> out;
  for (Stretch s : from) {
    for (const Stretch& g : gaps) {
      if (g.second <= s.first || g.first >= s.second) continue;
      if (g.first > s.first) out.push_back({s.first, g.first});
      // Sorted gaps let the start only move forward: {0, 100} less {20, 30} and {50, 60} leaves
      // {0, 20}, {30, 50}, {60, 100}.
      s.first = std::max(s.first, g.second);
    }
    if (s.second > s.first) out.push_back(s);
  }
  out.erase(std::remove_if(out.begin(), out.end(), [](const Stretch& s) { return s.second - s.first <= 0.5f; }),
            out.end());
  return out;
}
