#include "levels/LevelSource.h"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "levels/LevelElements.h"

using json = nlohmann::json;

namespace {
// Limits no real level comes near; past them a file is a mistake (or an
// attack on the frame rate), not a level.
constexpr float kWorldLimit = 5000.0f;   // metres from the origin
constexpr float kRouteLimit = 20000.0f;  // metres along a route
constexpr std::size_t kMaxCorners = 64;
constexpr std::size_t kMaxRoads = 16;
constexpr std::size_t kMaxItems = 64;    // checkpoints, coin boxes
constexpr std::size_t kMaxPatches = 24;  // water, failure zones, fords, checkposts
constexpr std::size_t kMaxActors = 8;
constexpr std::size_t kMaxStops = 8;
constexpr std::size_t kMaxText = 80;
// A clock of the player's own: long enough to board, short of an hour.
constexpr float kShortestClock = 30.0f, kLongestClock = 3600.0f;
constexpr float kRiverBank = 4.0f;  // metres of river each side of a bridge, at the least
// A ring's radius (to its middle): a bus turns round the smallest, the
// largest still reads as one junction.
constexpr float kSmallestRing = 14.0f, kLargestRing = 40.0f;

// Walks the document, keeping the first problem found with the field's path
// ("bays[1].at"); after that every read returns a default, so a check never
// has to stop mid-way.
class Reader {
 public:
  std::string error;

  bool failed() const { return !error.empty(); }
  void fail(const std::string& field, const std::string& reason) {
    if (error.empty()) error = field + ": " + reason;
  }

  // Only the named keys may appear: a misspelt key would silently do nothing.
  void onlyKeys(const json& object, const std::string& field, std::initializer_list<const char*> keys) {
    onlyKeys(object, field, std::set<std::string>(keys.begin(), keys.end()));
  }
  void onlyKeys(const json& object, const std::string& field, const std::set<std::string>& known) {
    if (failed()) return;
    if (!object.is_object()) {
      fail(field.empty() ? "level" : field, "must be an object");
      return;
    }
    for (const auto& [key, value] : object.items()) {
      if (!known.count(key)) fail(join(field, key), "unknown field");
    }
  }

  // Both bounds are allowed values. A failed read gives `min`, so the caller still holds a number
  // inside the range it asked for. The comparison is made in double, before the value is narrowed
  // to float.
  float number(const json& value, const std::string& field, float min, float max) {
    if (failed()) return min;
    if (!value.is_number()) {
      fail(field, "must be a number");
      return min;
    }
    const double v = value.get<double>();
    if (!std::isfinite(v)) {
      fail(field, "must be a finite number");
    } else if (v < min || v > max) {
      fail(field, fmt::format("must be within {}..{}, found {:.6g}", min, max, v));
    }
    return failed() ? min : static_cast<float>(v);
  }

  std::string text(const json& value, const std::string& field) {
    if (failed()) return {};
    // The type test must come first: get<std::string>() throws on a value that is not a string.
    if (!value.is_string() || value.get<std::string>().size() > kMaxText) {
      fail(field, fmt::format("must be a text of at most {} characters", kMaxText));
      return {};
    }
    return value.get<std::string>();
  }

  // Returns one of the allowed names, or an empty string once the reader has failed. For backIn,
  // "up" gives: must be one of left, right, found "up".
  std::string choice(const json& value, const std::string& field, const std::vector<std::string>& allowed) {
    std::string t = text(value, field);
    if (failed()) return {};
    for (const std::string& a : allowed) {
      if (a == t) return t;
    }
    std::string list;
    for (const std::string& a : allowed) list += (list.empty() ? "" : ", ") + a;
    fail(field, fmt::format("must be one of {}, found \"{}\"", list, t));
    return {};
  }

  // A list of at most `most` entries, each read by `one`.
  template <class T, class Read>
  std::vector<T> list(const json& value, const std::string& field, std::size_t most, Read one) {
    std::vector<T> out;
    if (failed()) return out;
    if (!value.is_array()) {
      fail(field, "must be a list");
      return out;
    }
    if (value.size() > most) {
      fail(field, fmt::format("may hold at most {} entries, found {}", most, value.size()));
      return out;
    }
    // The entry's path is built here, so a problem in the second bay is reported under bays[1].
    // The loop ends at the first bad entry and leaves a short list, which parse drops along with
    // the rest of the source.
    for (std::size_t i = 0; i < value.size() && !failed(); ++i) out.push_back(one(value[i], item(field, i)));
    return out;
  }

  // [x, z] or [x, z, radius].
  RouteLine::Corner corner(const json& value, const std::string& field, bool radius) {
    RouteLine::Corner c;
    if (failed()) return c;
    if (!value.is_array() || value.size() < 2 || value.size() > (radius ? 3u : 2u)) {
      fail(field, radius ? "must be [x, z] or [x, z, corner radius]" : "must be [x, z]");
      return c;
    }
    // Points are flat, so the world's z is kept in the vector's y.
    c.at.x = number(value[0], item(field, 0), -kWorldLimit, kWorldLimit);
    c.at.y = number(value[1], item(field, 1), -kWorldLimit, kWorldLimit);
    // Without a third number the corner keeps the radius that RouteLine::Corner starts with.
    if (value.size() == 3) c.radius = number(value[2], item(field, 2), 0.0f, 500.0f);
    return c;
  }

  // A route point: a corner, or {"roundabout": [x, z], "radius": ring radius}.
  RouteLine::Corner routePoint(const json& value, const std::string& field) {
    // The JSON type picks the form: an object is a roundabout, and everything else goes to
    // corner(), which reports what is not a list.
    if (!value.is_object()) return corner(value, field, true);
    RouteLine::Corner c;
    onlyKeys(value, field, {"roundabout", "radius"});
    // If the key is missing, required() has already recorded the failure and pair() returns zeros
    // without looking at the null it was handed. That is why these calls can be nested without a
    // test between them.
    c.at = pair(required(value, field, "roundabout"), join(field, "roundabout"), kWorldLimit);
    c.radius = number(required(value, field, "radius"), join(field, "radius"), kSmallestRing, kLargestRing);
    c.roundabout = true;
    return c;
  }

  glm::vec2 pair(const json& value, const std::string& field, float limit) {
    if (failed()) return glm::vec2(0.0f);
    if (!value.is_array() || value.size() != 2) {
      fail(field, "must be a pair of numbers");
      return glm::vec2(0.0f);
    }
    // Braces evaluate left to right, so when both numbers are bad the first is the one reported.
    return {number(value[0], item(field, 0), -limit, limit), number(value[1], item(field, 1), -limit, limit)};
  }

  // Reads a place relative to the route. 120 is 120 m along it; [120, -6] is the same distance
  // along and 6 m to the left, since positive is right.
  LevelSource::Spot spot(const json& value, const std::string& field) {
    LevelSource::Spot s;
    if (value.is_number()) {
      s.at = number(value, field, 0.0f, kRouteLimit);
      return s;
    }
    if (value.is_array()) {
      // pair() has a single limit for both numbers, so it lets through a negative distance or a
      // side of 900 m. The two checks below narrow them to 0 or more along and 200 m either way.
      const glm::vec2 p = pair(value, field, kRouteLimit);
      if (!failed() && p.x < 0.0f) fail(item(field, 0), "must be 0 or more metres along the route");
      if (!failed() && std::fabs(p.y) > 200.0f) fail(item(field, 1), "must be within -200..200 metres of the route");
      return {p.x, p.y};
    }
    fail(field, "must be metres along the route, or [metres along, metres right]");
    return s;
  }

  LevelSource::Patch patch(const json& value, const std::string& field) {
    LevelSource::Patch p;
    onlyKeys(value, field, {"at", "side", "size"});
    if (failed()) return p;
    p.spot.at = number(required(value, field, "at"), join(field, "at"), 0.0f, kRouteLimit);
    // Reading an absent key from a const json is undefined, so contains() has to come before the
    // brackets. Without the key, the side keeps Spot's own default.
    if (value.contains("side")) p.spot.side = number(value["side"], join(field, "side"), -200.0f, 200.0f);
    const json& size = required(value, field, "size");
    if (failed()) return p;
    if (!size.is_array() || size.size() != 2) {
      fail(join(field, "size"), "must be [across, along]");
      return p;
    }
    // x is the extent across the route and y the extent along it; the bridge check in parse relies
    // on this order.
    p.size = {number(size[0], item(join(field, "size"), 0), 1.0f, 500.0f),
              number(size[1], item(join(field, "size"), 1), 1.0f, 500.0f)};
    return p;
  }

  glm::vec3 colour(const json& value, const std::string& field) {
    if (failed()) return glm::vec3(0.7f);
    // The order matters: the type is tested before the text is taken, and the length before its
    // first character is read.
    const bool shaped = value.is_string() && value.get<std::string>().size() == 7 && value.get<std::string>()[0] == '#';
    unsigned rgb = 0;
    if (shaped) {
      std::istringstream hex(value.get<std::string>().substr(1));
      hex >> std::hex >> rgb;
      // A value one past 0xFFFFFF marks bad digits, so the range test below reports them too. In
      // "#12G456" reading stops at the G, short of the end, and eof() is false.
      if (hex.fail() || !hex.eof()) rgb = 0x1000000;
    }
    if (!shaped || rgb > 0xFFFFFF) {
      fail(field, "must be a colour \"#RRGGBB\"");
      return glm::vec3(0.7f);
    }
    // "#FF8000" splits into 255, 128 and 0, which become about 1.0, 0.5 and 0.0.
    return glm::vec3(static_cast<float>((rgb >> 16) & 255u), static_cast<float>((rgb >> 8) & 255u),
                     static_cast<float>(rgb & 255u)) /
           255.0f;
  }

  const json& required(const json& object, const std::string& field, const char* key) {
    static const json missing;
    if (failed()) return missing;
    if (!object.contains(key)) {
      fail(join(field, key), "is missing");
      return missing;
    }
    // The reference points into the caller's object, so it is valid for as long as the parsed
    // document is.
    return object[key];
  }

  static std::string join(const std::string& field, const std::string& key) {
    // At the top level the key stands alone, "name" and not ".name". Deeper, join(item("bridges",
    // 2), "side") gives "bridges[2].side".
    return field.empty() ? key : field + "." + key;
  }
  static std::string item(const std::string& field, std::size_t index) { return fmt::format("{}[{}]", field, index); }
};

const std::vector<std::string> kTimes{"dawn", "noon", "dusk", "night"};
const std::vector<std::string> kWeathers{"clear", "overcast", "fog", "rain", "sandstorm"};
const std::vector<std::string> kModeNames{"city", "offroad"};

template <class E>
E indexOf(const std::vector<std::string>& names, const std::string& name) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<E>(i);
  }
  // Reached when choice() has failed and returned an empty string. The value does not matter then,
  // because parse throws the source away.
  return static_cast<E>(0);
}
}  // namespace

int LevelSource::modeOf(const std::string& text) {
  const json document = json::parse(text, nullptr, false);
  if (!document.is_object() || !document.contains("mode") || !document["mode"].is_string()) return -1;
  const std::string name = document["mode"].get<std::string>();
  for (std::size_t m = 0; m < kModeNames.size(); ++m) {
    if (kModeNames[m] == name) return static_cast<int>(m);
  }
  return -1;
}

const std::string& LevelSource::modeName(int mode) { return kModeNames[mode == 1 ? 1 : 0]; }

const std::vector<std::string>& LevelSource::districts(int mode) {
  static const std::vector<std::string> city{"downtown", "suburb", "army-base", "dock"};
  static const std::vector<std::string> offroad{"hills", "dunes", "forest", "canyon"};
  // A mode other than 1 gets the city list, matching LevelLibrary::relativePath. Both lists are
  // static, so the returned reference stays good.
  return mode == 1 ? offroad : city;
}

LevelSource LevelSource::parse(const std::string& text, const std::string& fileName, int mode) {
  LevelSource out;
  const json document = json::parse(text, nullptr, false);
  if (document.is_discarded()) {
    out.error = fileName + ": not valid JSON";
    return out;
  }
  Reader r;
  std::set<std::string> fields{"name",       "district", "theme",        "seed",       "roadWidth",   "route",
                               "start",      "driver",   "bays",         "passengers", "checkpoints", "coinBoxes",
                               "checkposts", "water",    "failureZones", "fords",      "roads",       "roadActors",
                               "backIn",     "bridges",  "mode",         "clock"};
  for (const LevelElementKind& kind : LevelElements::kinds()) fields.insert(kind.field);
  r.onlyKeys(document, "", fields);
  const auto has = [&document](const char* key) { return document.is_object() && document.contains(key); };
  const auto corners = [&r](const json& v, const std::string& f) {
    return r.list<RouteLine::Corner>(v, f, kMaxCorners,
                                     [&r](const json& c, const std::string& cf) { return r.corner(c, cf, true); });
  };
  const auto spot = [&r](const json& v, const std::string& f) { return r.spot(v, f); };
  const auto patch = [&r](const json& v, const std::string& f) { return r.patch(v, f); };
  const auto along = [&r](const json& v, const std::string& f) { return r.number(v, f, 0.0f, kRouteLimit); };

  // A level kept outside the mode folders says its mode; one inside them may
  // say it too, but only the folder's.
  if (has("mode") && r.choice(document["mode"], "mode", kModeNames) != kModeNames[mode == 1 ? 1 : 0] && !r.failed()) {
    r.fail("mode", fmt::format("is \"{}\" but the level is read as {}", document["mode"].get<std::string>(),
                               kModeNames[mode == 1 ? 1 : 0]));
  }
  if (has("clock")) out.clock = r.number(document["clock"], "clock", kShortestClock, kLongestClock);
  out.name = r.text(r.required(document, "", "name"), "name");
  out.district = r.choice(r.required(document, "", "district"), "district", districts(mode));
  const json& theme = r.required(document, "", "theme");
  r.onlyKeys(theme, "theme", {"time", "weather"});
  out.theme.time = indexOf<Level::Time>(kTimes, r.choice(r.required(theme, "theme", "time"), "theme.time", kTimes));
  out.theme.weather =
      indexOf<Level::Weather>(kWeathers, r.choice(r.required(theme, "theme", "weather"), "theme.weather", kWeathers));
  if (has("seed")) out.seed = static_cast<unsigned>(r.number(document["seed"], "seed", 0.0f, 1000000.0f));
  if (has("roadWidth")) out.roadWidth = r.number(document["roadWidth"], "roadWidth", 6.0f, 30.0f);
  out.route = r.list<RouteLine::Corner>(r.required(document, "", "route"), "route", kMaxCorners,
                                        [&r](const json& c, const std::string& f) { return r.routePoint(c, f); });
  if (!r.failed() && out.route.size() < 2)
    r.fail("route", fmt::format("needs at least 2 points, found {}", out.route.size()));
  for (std::size_t i = 0; i < out.route.size() && !r.failed(); ++i) {
    if (!out.route[i].roundabout) continue;
    const std::string field = Reader::item("route", i);
    if (i == 0 || i + 1 == out.route.size()) {
      r.fail(field, "a roundabout needs a route point before it and one after it");
      continue;
    }
    // Each leg holds the bend onto or off the ring and the neighbour's own corner.
    const float reach = RouteLine::ringReach(out.route[i].radius);
    for (const std::size_t n : {i - 1, i + 1}) {
      const float leg = glm::distance(out.route[n].at, out.route[i].at);
      if (leg < reach * 2.0f) {
        r.fail(Reader::join(field, "roundabout"),
               fmt::format("lies {:.0f} m from route[{}]; a ring of radius {:.0f} needs {:.0f} m", leg, n,
                           out.route[i].radius, reach * 2.0f));
        break;
      }
    }
  }
  if (has("start")) out.start = r.number(document["start"], "start", 0.0f, kRouteLimit);
  if (has("driver")) out.driver = r.pair(document["driver"], "driver", 60.0f);
  out.bays =
      r.list<Spot>(r.required(document, "", "bays"), "bays", LevelRules::bayCount(LevelRules::Plan::TwoStop), spot);
  if (has("backIn")) out.backIn = r.choice(document["backIn"], "backIn", {"left", "right"}) == "left" ? -1 : 1;
  if (has("passengers")) {
    out.passengers = r.list<glm::vec2>(document["passengers"], "passengers", LevelRules::kCityPassengers,
                                       [&r](const json& v, const std::string& f) { return r.pair(v, f, 40.0f); });
  }
  if (has("checkpoints")) out.checkpoints = r.list<float>(document["checkpoints"], "checkpoints", kMaxItems, along);
  if (has("coinBoxes")) out.coinBoxes = r.list<Spot>(document["coinBoxes"], "coinBoxes", kMaxItems, spot);
  if (has("checkposts")) out.checkposts = r.list<float>(document["checkposts"], "checkposts", kMaxPatches, along);
  if (has("water")) out.water = r.list<Patch>(document["water"], "water", kMaxPatches, patch);
  if (has("failureZones"))
    out.failureZones = r.list<Patch>(document["failureZones"], "failureZones", kMaxPatches, patch);
  for (const LevelElementKind& kind : LevelElements::kinds()) {
    if (has(kind.field)) out.elements[kind.field] = r.list<Patch>(document[kind.field], kind.field, kind.limit, patch);
  }
  if (has("fords")) out.fords = r.list<Patch>(document["fords"], "fords", kMaxPatches, patch);
  if (has("bridges")) {
    out.bridges = r.list<Patch>(document["bridges"], "bridges", kMaxPatches, patch);
    for (std::size_t i = 0; i < out.bridges.size() && !r.failed(); ++i) {
      const Patch& b = out.bridges[i];
      if (b.spot.side != 0.0f)
        r.fail(Reader::join(Reader::item("bridges", i), "side"), "a bridge carries the route: give no side");
      if (b.size.x < out.roadWidth + kRiverBank * 2.0f) {
        r.fail(Reader::item(Reader::join(Reader::item("bridges", i), "size"), 0),
               fmt::format("the river must reach past the bridge each side: at least {:.0f} m",
                           out.roadWidth + kRiverBank * 2.0f));
      }
    }
  }
  if (has("roads")) {
    out.roads = r.list<std::vector<RouteLine::Corner>>(document["roads"], "roads", kMaxRoads, corners);
    for (std::size_t i = 0; i < out.roads.size() && !r.failed(); ++i) {
      if (out.roads[i].size() < 2) r.fail(Reader::item("roads", i), "needs at least 2 points");
    }
  }
  if (has("roadActors")) {
    out.roadActors =
        r.list<Actor>(document["roadActors"], "roadActors", kMaxActors, [&](const json& v, const std::string& f) {
          Actor a;
          r.onlyKeys(v, f, {"loop", "speed", "colour", "stops"});
          if (r.failed()) return a;
          a.loop = corners(r.required(v, f, "loop"), Reader::join(f, "loop"));
          if (!r.failed() && a.loop.size() < 3) r.fail(Reader::join(f, "loop"), "needs at least 3 points");
          if (v.contains("speed")) a.speed = r.number(v["speed"], Reader::join(f, "speed"), 0.0f, 40.0f);
          if (v.contains("colour")) a.colour = r.colour(v["colour"], Reader::join(f, "colour"));
          if (v.contains("stops")) {
            a.stops =
                r.list<glm::vec2>(v["stops"], Reader::join(f, "stops"), kMaxStops,
                                  [&r](const json& s, const std::string& sf) { return r.pair(s, sf, kWorldLimit); });
          }
          return a;
        });
  }

  // The bays make the level's plan; a count that fits none is a mistake.
  LevelRules::Plan plan{};
  if (!r.failed() && !LevelRules::planFor(mode, out.bays.size(), &plan)) {
    r.fail("bays",
           mode == 1 ? fmt::format("off-road levels list 1 bay, found {}", out.bays.size())
                     : fmt::format("city levels list 2 bays (single-stop) or 3 (two-stop), found {}", out.bays.size()));
  }
  const std::size_t passengers = mode == 1 ? 0 : LevelRules::kCityPassengers;
  if (!r.failed() && out.passengers.size() != passengers) {
    r.fail("passengers", fmt::format("{} levels list {} waiting places, found {}", mode == 1 ? "off-road" : "city",
                                     passengers, out.passengers.size()));
  }
  for (std::size_t i = 1; i < out.bays.size() && !r.failed(); ++i) {
    if (out.bays[i].at <= out.bays[i - 1].at)
      r.fail(Reader::item("bays", i), "must lie further along the route than the bay before");
  }
  if (!r.failed() && out.backIn != 0 && out.bays.back().side != 0.0f) {
    r.fail(Reader::item("bays", out.bays.size() - 1), "a bay backed into leaves the route square: give no side");
  }
  if (r.failed()) {
    LevelSource empty;
    empty.error = fileName + ": " + r.error;
    return empty;
  }
  return out;
}
