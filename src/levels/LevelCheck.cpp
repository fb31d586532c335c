/*
 * Tests a loaded level's geometry against the box of the largest bus and words each failure as a
 * line of text. run() first settles the files and the mode of each, then loads them one by one; a
 * level that loads goes on to problems(), one that does not is reported by its load error alone.
 * problems() leaves the level unchanged: it samples the route and the other lines at short steps,
 * measures places against them with the box helpers, and carries on after a failure so that one
 * run can list several.
 */
#include "levels/LevelCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <optional>

#include "levels/LevelLibrary.h"
#include "levels/LevelRules.h"
#include "levels/LevelSource.h"

namespace {
constexpr float kOnLine = 0.5f;          // metres of slack on "lies on"
constexpr float kBesideReach = 120.0f;   // a hazard further off is beside nothing
constexpr float kStraightBay = 12.0f;    // degrees the road may turn along a bay
constexpr float kTightestTurn = 13.0f;   // metres: the catalogue's least handy bus at full lock
constexpr float kRingMargin = 0.5f;      // metres the bus keeps off a ring's outer kerb
constexpr float kSoldierRadius = 0.35f;  // the soldier on foot, walking to the door

std::string item(const char* field, std::size_t i) { return fmt::format("{}[{}]", field, i); }

// Whether a box on the ground (pose, size across and along) covers any
// point of the line closer than `margin` to it.
bool overlaps(const Level::Area& area, const RouteLine& line, float margin) {
  // The box's own axes on the ground, as (x, z): heading 0 gives right (1, 0) and forward (0, -1).
  // Projecting an offset on them measures it across and along the box.
  const float h = glm::radians(area.pose.heading);
  const glm::vec2 right{std::cos(h), std::sin(h)}, forward{std::sin(h), -std::cos(h)};
  const glm::vec2 centre{area.pose.position.x, area.pose.position.z};
  const float step = 1.0f;
  for (float s = 0.0f; s <= line.length(); s += step) {
    const glm::vec3 p3 = line.pointAt(s);
    const glm::vec2 d = glm::vec2(p3.x, p3.z) - centre;
    // The margin widens the box on both axes: a patch 6 m wide tested with a margin of 6 m is hit
    // within 9 m of its centre line.
    if (std::fabs(glm::dot(d, right)) < area.size.x * 0.5f + margin &&
        std::fabs(glm::dot(d, forward)) < area.size.z * 0.5f + margin) {
      return true;
    }
  }
  return false;
}

// How far `p` lies outside the box (0 inside).
float outside(const Level::Area& area, glm::vec3 p) {
  const float h = glm::radians(area.pose.heading);
  const glm::vec2 right{std::cos(h), std::sin(h)}, forward{std::sin(h), -std::cos(h)};
  const glm::vec2 d = glm::vec2(p.x, p.z) - glm::vec2(area.pose.position.x, area.pose.position.z);
  // Each axis counts just what sticks out past the half size, so inside the box both parts clamp
  // to exactly 0. For a 4 x 6 m box, a point 5 m right and 7 m ahead of the centre is (3, 4)
  // beyond, 5 m outside.
  const glm::vec2 beyond = glm::max(glm::abs(glm::vec2(glm::dot(d, right), glm::dot(d, forward))) -
                                        glm::vec2(area.size.x, area.size.z) * 0.5f,
                                    glm::vec2(0.0f));
  return glm::length(beyond);
}

// The first of the boxes that comes within `margin` of the straight walk.
std::optional<std::size_t> across(const std::vector<Level::Area>& areas, glm::vec3 from, glm::vec3 to, float margin) {
  const float length = glm::distance(from, to);
  for (std::size_t i = 0; i < areas.size(); ++i) {
    for (float s = 0.0f; s <= length; s += 0.25f) {
      // A walk of no length is tested at its one point instead of dividing by zero. The boxes are
      // tried in list order, so the index returned is the lowest that is hit, not the nearest to
      // the start.
      if (outside(areas[i], glm::mix(from, to, length > 0.0f ? s / length : 0.0f)) < margin) return i;
    }
  }
  return std::nullopt;
}

float turnAlong(const RouteLine& route, float from, float to) {
  float most = 0.0f;
  const float start = route.headingAt(std::max(from, 0.0f));
  for (float s = from; s <= to; s += 1.0f) {
    // remainder() folds the difference into -180 to 180, so headings of 350 and 10 count as 20
    // degrees apart, not 340. The samples are clamped so that a stretch may run past the route's
    // end, as it does at a bay there.
    most =
        std::max(most, std::fabs(std::remainder(route.headingAt(std::clamp(s, 0.0f, route.length())) - start, 360.0f)));
  }
  return most;
}
}  // namespace

std::vector<std::string> LevelCheck::problems(const Level& level, glm::vec3 bus) {
  std::vector<std::string> out;
  const auto fail = [&out](const std::string& field, const std::string& reason) {
    out.push_back(field + ": " + reason);
  };
  const RouteLine& route = level.route;
  const float half = level.roadWidth * 0.5f;

  // The bus fits the road, every gate and every bay.
  if (level.roadWidth < bus.x + 2.0f) {
    fail("roadWidth",
         fmt::format("{:.1f} m leaves the {:.1f} m bus less than a metre each side", level.roadWidth, bus.x));
  }
  if (bus.x > Level::kBaySize.x || bus.z > Level::kBaySize.y) {
    fail("bays", fmt::format("the {:.1f} x {:.1f} m bus does not fit the {:.1f} x {:.1f} m bay", bus.x, bus.z,
                             Level::kBaySize.x, Level::kBaySize.y));
  }
  // Starting at -1 holds the first bay to a distance as well: with a 12 m bus it must lie more
  // than 11 m along the route, and each later one more than 12 m past its neighbour.
  float previous = -1.0f;
  for (std::size_t k = 0; k < level.bays.size(); ++k) {
    float s = 0.0f;
    const float off = route.distanceTo(level.bays[k].position, &s);
    const float at = level.bayDistances[k];
    // The bus's centre line may shift sideways until its flank meets the road's edge, plus the
    // slack: on a 10 m road a 2.5 m wide bus reaches 5 - 1.25 + 0.5 = 4.25 m.
    if (off > half - bus.x * 0.5f + kOnLine) {
      fail(item("bays", k), fmt::format("is {:.1f} m off the route; the bus would leave the road to reach it", off));
    } else if (at <= previous + bus.z) {
      fail(item("bays", k), "is not past the bay before it along the route");
    } else if (const float turn = turnAlong(route, at - bus.z, at + bus.z * 0.5f); turn > kStraightBay) {
      fail(item("bays", k),
           fmt::format("the road turns {:.0f} degrees along the bay; the bus cannot stand straight in it", turn));
    }
    previous = at;
  }
  // Backing in needs the road straight from the yard's mouth to where the
  // bus pulls up, and the yard clear.
  if (level.backIn()) {
    const std::string last = item("bays", level.bays.size() - 1);
    // The stretch starts a yard's length before the stop and ends half a metre short of it,
    // because the route doubles back at reverseFrom and its heading flips there; sampling past the
    // stop would count as a half turn.
    if (const float turn = turnAlong(route, level.reverseFrom - level.yard.size.z, level.reverseFrom - 0.5f);
        turn > kStraightBay) {
      fail(last, fmt::format("the road turns {:.0f} degrees past the yard's mouth; the bus needs it straight to pull "
                             "up and back in",
                             turn));
    }
    for (const auto& [name, list] : level.patchLists()) {
      for (std::size_t i = 0; i < list->size(); ++i) {
        const Level::Area& a = (*list)[i];
        // Taken as a circle of half its longer side, whichever way it is turned.
        if (outside(level.yard, a.pose.position) < std::max(a.size.x, a.size.z) * 0.5f) {
          fail(item(name.c_str(), i), "lies in the yard of the bay backed into: the bus needs it to turn");
        }
      }
    }
    for (std::size_t r = 0; r < level.roads.size(); ++r) {
      const RouteLine& road = level.roads[r];
      for (float s = 0.0f; s <= road.length(); s += 1.0f) {
        // outside() gives exactly 0 inside the box, so the equality holds. The drawn road's own
        // remainder, also in this list, begins past the yard: 26 m after the mouth against the
        // yard's 21 m on a 10 m road.
        if (outside(level.yard, road.pointAt(s)) == 0.0f) {
          fail(item("roads", r), "runs through the yard of the bay backed into");
          break;
        }
      }
    }
  }
  // A bridge's deck is straight.
  for (std::size_t i = 0; i < level.bridges.size(); ++i) {
    float s = 0.0f;
    route.distanceTo(level.bridges[i].pose.position, &s);
    const float reach = level.bridges[i].size.z * 0.5f;
    if (const float turn = turnAlong(route, s - reach, s + reach); turn > kStraightBay) {
      fail(item("bridges", i), fmt::format("the road turns {:.0f} degrees on the bridge; its deck is straight", turn));
    }
  }
  // A gate standing in a bay would block it.
  const auto clearOfBays = [&](const std::string& field, glm::vec3 at) {
    for (std::size_t k = 0; k < level.bays.size(); ++k) {
      if (glm::distance(at, level.bays[k].position) < bus.z) {
        fail(field, fmt::format("stands in bay {}: keep it a bus length away", k));
        return;
      }
    }
  };
  for (std::size_t i = 0; i < level.checkpoints.size(); ++i) {
    if (const float off = route.distanceTo(level.checkpoints[i].position); off > kOnLine) {
      fail(item("checkpoints", i), fmt::format("is {:.1f} m off the route", off));
    }
    clearOfBays(item("checkpoints", i), level.checkpoints[i].position);
  }
  for (std::size_t i = 0; i < level.coinBoxes.size(); ++i) {
    if (const float off = route.distanceTo(level.coinBoxes[i]); off > half - 1.0f) {
      fail(item("coinBoxes", i), fmt::format("is {:.1f} m off the route, beyond the road's edge", off));
    }
  }
  for (std::size_t i = 0; i < level.checkposts.size(); ++i) {
    if (const float off = route.distanceTo(level.checkposts[i].position); off > kOnLine) {
      fail(item("checkposts", i), fmt::format("is {:.1f} m off the route", off));
    }
    clearOfBays(item("checkposts", i), level.checkposts[i].position);
  }

  // Hazards beside the route, never on it.
  const std::pair<const char*, const std::vector<Level::Area>*> hazards[] = {{"water", &level.water},
                                                                             {"failureZones", &level.failureZones}};
  for (const auto& [name, list] : hazards) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      const Level::Area& a = (*list)[i];
      if (overlaps(a, route, half + 1.0f)) {
        fail(item(name, i), "lies on the route: the bus could not pass");
      } else if (route.distanceTo(a.pose.position) > kBesideReach) {
        fail(item(name, i), fmt::format("is more than {:.0f} m from the route, beside nothing", kBesideReach));
      }
    }
  }

  // A roundabout's ring holds the bus, and the route round it turns no
  // tighter than the bus can.
  for (const Level::Roundabout& r : level.roundabouts) {
    const std::string field = item("route", r.point);
    const float outer = r.radius + half;
    // The bus stands tangent to the ring's middle, so its outer corners are its farthest points.
    // On a 14 m ring and a 10 m road a 2.5 x 12 m bus sweeps hypot(15.25, 6) = 16.4 m, within the
    // 18.5 m allowed.
    const float sweep = std::hypot(r.radius + bus.x * 0.5f, bus.z * 0.5f);
    if (sweep > outer - kRingMargin) {
      fail(field, fmt::format("the {:.1f} x {:.1f} m bus sweeps {:.1f} m from the centre of a ring {:.1f} m across; "
                              "make the ring wider",
                              bus.x, bus.z, sweep, outer * 2.0f));
    }
    // Both stay 0 when the derivation found no sample of the route on the ring; with no stretch to
    // measure, the turn test is skipped.
    if (r.offRing <= r.onRing) {
      fail(field, "the route never runs on the ring");
      continue;
    }
    // The circle through each three points in a row, in the ring's mouths.
    float tightest = 1e9f;
    const std::vector<glm::vec3>& p = route.points();
    for (std::size_t k = 1; k + 1 < p.size(); ++k) {
      if (glm::distance(p[k], r.centre) > r.radius + level.roadWidth) continue;
      const glm::vec3 a = p[k] - p[k - 1], b = p[k + 1] - p[k], c = p[k + 1] - p[k - 1];
      // Radius of the circle through three points: the product of the sides over twice this value,
      // which is itself twice the triangle's area. Sides 3, 4 and 5 give 12 and 60 / 24 = 2.5.
      // Points in line give nearly 0 and are skipped, having no finite circle.
      const float twiceArea = std::fabs(a.x * b.z - a.z * b.x);
      if (twiceArea > 1e-6f)
        tightest = std::min(tightest, glm::length(a) * glm::length(b) * glm::length(c) / (2.0f * twiceArea));
    }
    if (tightest < kTightestTurn) {
      fail(field, fmt::format("the route round it turns on a {:.1f} m radius; no bus turns tighter than {:.0f} m",
                              tightest, kTightestTurn));
    }
  }

  // Nothing stands on a road: the route, the side roads and the actors' loops.
  std::vector<std::pair<std::string, const RouteLine*>> roads{{"route", &route}};
  for (std::size_t r = 0; r < level.roads.size(); ++r) roads.push_back({item("roads", r), &level.roads[r]});
  const auto clear = [&](const std::string& field, glm::vec3 at, float radius) {
    // The 0.1 m of slack is for the warehouse the derivation puts behind the bay: its front lies
    // on the yard's edge, so its centre is 4 m outside with a radius of 4 m, and rounding must not
    // fail it.
    if (level.backIn() && outside(level.yard, at) < radius - 0.1f) {
      fail(field, "stands in the yard of the bay backed into");
      return;
    }
    for (const Level::Roundabout& r : level.roundabouts) {
      if (glm::distance(at, r.centre) < r.radius + half + radius) {
        fail(field, fmt::format("stands on the roundabout at route[{}]", r.point));
        return;
      }
    }
    for (const auto& [name, line] : roads) {
      if (line->distanceTo(at) < half + radius) {
        fail(field, fmt::format("stands on the {}", name == "route" ? "route" : "road " + name));
        return;
      }
    }
  };
  for (std::size_t i = 0; i < level.buildings.size(); ++i) {
    const Level::Building& b = level.buildings[i];
    clear(item("buildings", i), b.pose.position, std::min(b.size.x, b.size.z) * 0.5f);
  }
  for (std::size_t i = 0; i < level.trees.size(); ++i)
    clear(item("trees", i), level.trees[i].position, 0.3f * level.trees[i].scale);
  for (std::size_t i = 0; i < level.rocks.size(); ++i)
    clear(item("rocks", i), level.rocks[i].position, 0.8f * level.rocks[i].scale);

  // The soldier walks straight from where he starts to the bus's door, by
  // nothing that stops him or fails the level, and not through the bus.
  const glm::vec3 walkFrom = level.driverStart.position, walkTo = level.entryPoint;
  const auto props = [](const std::vector<Level::Prop>& list, float size) {
    std::vector<Level::Area> out;
    for (const Level::Prop& p : list) out.push_back({{p.position, 0.0f}, glm::vec3(size * p.scale)});
    return out;
  };
  std::vector<Level::Area> buildings;
  for (const Level::Building& b : level.buildings) buildings.push_back({b.pose, b.size});
  // The bus's box, from its nose back.
  const Level::Pose& start = level.busStart;
  const float h = glm::radians(start.heading);
  const glm::vec3 forward{std::sin(h), 0.0f, -std::cos(h)};
  // Metres ahead of the bus's position to the middle of its box: kNose is in the bus's frame,
  // where ahead is negative z, so -kNose reaches the nose and half a length comes back from there.
  const float middle = -platform::VehicleGeometry::kNose - bus.z * 0.5f;
  const std::vector<Level::Area> busBox{{{start.position + forward * middle, start.heading}, bus}};
  const std::pair<std::string, std::vector<Level::Area>> blocks[] = {{"the bus", busBox},
                                                                     {"buildings", buildings},
                                                                     {"trees", props(level.trees, 0.5f)},
                                                                     {"rocks", props(level.rocks, 1.6f)},
                                                                     {"water", level.water},
                                                                     {"failureZones", level.failureZones}};
  // One obstacle is enough: the first list with a hit, in the order above, is named and the rest
  // are left.
  for (const auto& [name, areas] : blocks) {
    if (const auto hit = across(areas, walkFrom, walkTo, kSoldierRadius)) {
      fail("driver", fmt::format("the soldier's straight walk to the bus's door crosses {}",
                                 name == "the bus" ? name : item(name.c_str(), *hit)));
      break;
    }
  }

  // Road actors drive closed loops and halt on them.
  for (std::size_t i = 0; i < level.roadActors.size(); ++i) {
    const Level::Actor& a = level.roadActors[i];
    const std::string field = item("roadActors", i);
    if (a.waypoints.size() < 3) {
      fail(field + ".loop", "needs at least 3 waypoints");
      continue;
    }
    // The derivation's waypoints leave at most 12 m between the last and the first, so a loop it
    // closed passes.
    if (const float gap = glm::distance(a.waypoints.back(), a.waypoints.front()); gap > 12.0f) {
      fail(field + ".loop", fmt::format("is not closed: {:.0f} m from its last waypoint to its first", gap));
    }
    std::vector<glm::vec3> closed = a.waypoints;
    closed.push_back(a.waypoints.front());
    const RouteLine loop = RouteLine::through(closed);
    // A loop crosses the route; one that runs along it drives at the bus head on.
    float run = 0.0f, longest = 0.0f;
    for (float s = 0.0f; s <= loop.length(); s += 1.0f) {
      // `run` counts the metres in a row spent near the route and drops to 0 on leaving it. On a
      // 10 m road a square crossing lasts about 13 m, while the limit below is 28 m, which leaves
      // room for slanting ones.
      run = route.distanceTo(loop.pointAt(s)) < half + 1.5f ? run + 1.0f : 0.0f;
      longest = std::max(longest, run);
    }
    if (longest > level.roadWidth * 2.0f + 8.0f) {
      fail(field + ".loop", fmt::format("runs along the route for {:.0f} m; a road actor should cross it", longest));
    }
    if (a.stoppingPoints.empty()) {
      fail(field, "never crosses the route and lists no stop: it would wait for nothing");
    }
    for (std::size_t s = 0; s < a.stoppingPoints.size(); ++s) {
      if (const float off = loop.distanceTo(a.stoppingPoints[s].pose.position); off > 2.0f) {
        fail(fmt::format("{}.stops[{}]", field, s), fmt::format("is {:.1f} m off the actor's loop", off));
      }
    }
  }
  return out;
}

int LevelCheck::run(const std::vector<std::string>& files, const std::string& dataDirectory, glm::vec3 bus,
                    std::ostream& out, std::ostream& err) {
  struct Entry {
    std::string path;
    int mode;
    int index;  // -1: a level of the player's own, its mode and clock in the file
  };
  std::vector<Entry> entries;
  if (files.empty()) {
    for (int mode = 0; mode < LevelRules::kModes; ++mode) {
      for (int index = 0; index < LevelRules::kLevelsPerMode; ++index) {
        entries.push_back({dataDirectory + "/" + LevelLibrary::relativePath(mode, index), mode, index});
      }
    }
  }
  for (const std::string& file : files) {
    const std::filesystem::path p(file);
    const std::string folder = p.parent_path().filename().string();
    const std::string stem = p.stem().string();
    // The folder and a two-digit name pick a shipped level: city/07.json is mode 0, index 7. One
    // part missing, or an index past the last, sends the file down the other path, where it has to
    // state its mode.
    int mode = folder == "city" ? 0 : folder == "offroad" ? 1 : -1;
    int index = -1;
    if (stem.size() == 2 && std::isdigit(static_cast<unsigned char>(stem[0])) &&
        std::isdigit(static_cast<unsigned char>(stem[1]))) {
      index = std::stoi(stem);
    }
    if (mode < 0 || index < 0 || index > LevelRules::kLastLevel) {
      // Any other name is a level of the player's own, which says its mode.
      std::string error;
      const std::string text = LevelLibrary::read(file, error);
      mode = error.empty() ? LevelSource::modeOf(text) : -1;
      index = -1;
      // The list is settled before a single level is loaded, so one such file ends the run with no
      // level checked.
      if (mode < 0) {
        err << fmt::format(
            "--check-levels: {}: expected a level file named levels/city/NN.json or levels/offroad/NN.json "
            "(NN 00 to {:02}), or one that gives its \"mode\" (\"city\" or \"offroad\"){}\n",
            file, LevelRules::kLastLevel, error.empty() ? "" : " (" + error + ")");
        return 2;
      }
    }
    entries.push_back({file, mode, index});
  }
  bool clean = true;
  for (const Entry& e : entries) {
    const Level level = LevelLibrary::load(e.path, e.mode);
    std::vector<std::string> found;
    if (!level.ok()) {
      // A load error already begins with its file, so unlike the problems below it gets no path in
      // front.
      found.push_back(level.error);
    } else {
      for (const std::string& p : problems(level, bus)) found.push_back(e.path + ": " + p);
    }
    const std::string label = e.index < 0 ? std::filesystem::path(e.path).stem().string()
                                          : fmt::format("{} {:02}", e.mode == 1 ? "off-road" : "city", e.index);
    // A player's own level is timed by the clock in its file, a shipped one by its index.
    const float clock = e.index < 0 ? LevelRules::customClock(level.clock) : LevelRules::clockAllowance(e.index);
    out << fmt::format("{}  route {:.0f} m  clock {:.0f} s  {}\n", label, level.routeLength, clock,
                       found.empty() ? "ok" : fmt::format("{} problem{}", found.size(), found.size() == 1 ? "" : "s"));
    for (const std::string& f : found) out << f << "\n";
    clean = clean && found.empty();
  }
  return clean ? 0 : 1;
}
