/*
 * Turns a level's JSON text into a LevelFile, or into an empty one that carries a single message.
 * LevelFile::load reads the whole file and hands its text to parse, which walks the document field
 * by field through one Reader and then lets checkCounts compare the lists with each other and with
 * the mode and level. The Reader keeps the first problem; once it is set, later reads hand back
 * defaults, so parse can run straight on to its final test. The order of the reads therefore
 * decides which of several problems is reported.
 */
#include "scenes/LevelFile.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "gameplay/LevelWiseControllingCity.h"

using json = nlohmann::json;

namespace {
constexpr float kWorldLimit = 5000.0f;  // metres from the origin; further is a typo

// Walks the document, keeping the first problem found with the field's path
// ("bays[1].heading"); after that every read returns a default, so a check
// never has to stop mid-way.
class Reader {
 public:
  std::string error;

  bool failed() const { return !error.empty(); }
  void fail(const std::string& field, const std::string& reason) {
    // With an empty field, as for the document's root, the message would begin with a bare colon;
    // parse words that case itself.
    if (error.empty()) error = field + ": " + reason;
  }

  // Only the named keys may appear: a misspelt key would silently do nothing.
  void onlyKeys(const json& object, const std::string& field, std::initializer_list<const char*> keys) {
    if (!object.is_object()) {
      fail(field, "must be an object");
      return;
    }
    const std::set<std::string> known(keys.begin(), keys.end());
    // nlohmann::json keeps its keys sorted, so of two unknown keys the alphabetically first is
    // reported. The loop needs no early exit, since fail ignores whatever follows the first
    // problem.
    for (const auto& [key, value] : object.items()) {
      if (!known.count(key)) fail(join(field, key), "unknown field");
    }
  }

  // Falls back to min, which is within the range, so a caller never receives an unchecked number
  // even while a failure is pending.
  float number(const json& value, const std::string& field, float min, float max) {
    if (failed()) return min;
    if (!value.is_number()) {
      fail(field, "must be a number");
      return min;
    }
    const double v = value.get<double>();
    // Tested as a double, before narrowing: 1e300 is refused here instead of overflowing in the
    // cast to float.
    if (!std::isfinite(v) || v < min || v > max) {
      fail(field, fmt::format("must be within {}..{}, found {}", min, max, v));
      return min;
    }
    return static_cast<float>(v);
  }

  // Two numbers are x and z with the height set to 0, so [3, 4] becomes (3, 0, 4), while [3, 1, 4]
  // is taken as it stands.
  glm::vec3 point(const json& value, const std::string& field) {
    if (failed()) return glm::vec3(0.0f);
    if (!value.is_array() || (value.size() != 2 && value.size() != 3)) {
      fail(field, "must be [x, z] or [x, y, z]");
      return glm::vec3(0.0f);
    }
    std::vector<float> c;
    for (std::size_t i = 0; i < value.size(); ++i) c.push_back(number(value[i], item(field, i), -kWorldLimit, kWorldLimit));
    return c.size() == 2 ? glm::vec3(c[0], 0.0f, c[1]) : glm::vec3(c[0], c[1], c[2]);
  }

  // Like point, but the middle value left out of a two-number size is the caller's default height:
  // [6, 8] with a default of 2 becomes (6, 2, 8).
  glm::vec3 size(const json& value, const std::string& field, float defaultHeight) {
    if (failed()) return glm::vec3(1.0f);
    if (!value.is_array() || (value.size() != 2 && value.size() != 3)) {
      fail(field, "must be [width, depth] or [width, height, depth]");
      return glm::vec3(1.0f);
    }
    std::vector<float> c;
    for (std::size_t i = 0; i < value.size(); ++i) c.push_back(number(value[i], item(field, i), 0.1f, 2000.0f));
    return c.size() == 2 ? glm::vec3(c[0], defaultHeight, c[1]) : glm::vec3(c[0], c[1], c[2]);
  }

  glm::vec3 colour(const json& value, const std::string& field) {
    if (failed()) return glm::vec3(0.7f);
    const bool shaped = value.is_string() && value.get<std::string>().size() == 7 && value.get<std::string>()[0] == '#';
    unsigned rgb = 0;
    if (shaped) {
      // Reading must consume all six characters. In "#12GG34" it stops at the G, short of the
      // stream's end, and rgb is set to 0x1000000, one above the largest colour, so the range test
      // below refuses it.
      std::istringstream hex(value.get<std::string>().substr(1));
      hex >> std::hex >> rgb;
      if (hex.fail() || !hex.eof()) rgb = 0x1000000;
    }
    if (!shaped || rgb > 0xFFFFFF) {
      fail(field, "must be a colour \"#RRGGBB\"");
      return glm::vec3(0.7f);
    }
    // Splits the number into bytes and scales them to 0..1: "#FF8000" gives 255, 128 and 0, so
    // about (1, 0.5, 0).
    return glm::vec3(static_cast<float>((rgb >> 16) & 255u), static_cast<float>((rgb >> 8) & 255u),
                     static_cast<float>(rgb & 255u)) / 255.0f;
  }

  LevelFile::Pose pose(const json& value, const std::string& field) {
    LevelFile::Pose p;
    // Also refuses a value that is not an object, so the lookups after the failed() test can rely
    // on having one. The heading is optional and stays 0 when absent.
    onlyKeys(value, field, {"position", "heading"});
    if (failed()) return p;
    p.position = point(required(value, field, "position"), join(field, "position"));
    if (value.contains("heading")) p.heading = number(value["heading"], join(field, "heading"), -360.0f, 360.0f);
    return p;
  }

  LevelFile::Area area(const json& value, const std::string& field, float defaultHeight) {
    LevelFile::Area a;
    onlyKeys(value, field, {"position", "heading", "size"});
    if (failed()) return a;
    a.pose.position = point(required(value, field, "position"), join(field, "position"));
    if (value.contains("heading")) a.pose.heading = number(value["heading"], join(field, "heading"), -360.0f, 360.0f);
    a.size = size(required(value, field, "size"), join(field, "size"), defaultHeight);
    return a;
  }

  LevelFile::Prop prop(const json& value, const std::string& field) {
    LevelFile::Prop p;
    onlyKeys(value, field, {"position", "scale"});
    if (failed()) return p;
    p.position = point(required(value, field, "position"), join(field, "position"));
    if (value.contains("scale")) p.scale = number(value["scale"], join(field, "scale"), 0.1f, 20.0f);
    return p;
  }

  std::vector<glm::vec3> line(const json& value, const std::string& field, std::size_t minPoints) {
    std::vector<glm::vec3> points;
    if (failed()) return points;
    if (!value.is_array()) {
      fail(field, "must be a list of points");
      return points;
    }
    for (std::size_t i = 0; i < value.size(); ++i) points.push_back(point(value[i], item(field, i)));
    // If one of the points was bad, its own problem is already recorded, and this message cannot
    // replace it.
    if (points.size() < minPoints) fail(field, fmt::format("needs at least {} points, found {}", minPoints, points.size()));
    return points;
  }

  // Each entry of an optional list, read by `one`.
  template <class T, class Read>
  std::vector<T> list(const json& document, const std::string& key, Read one) {
    std::vector<T> out;
    // An absent key is an empty list, not a problem; a list that must be present needs its own
    // check, as parse does for "bays".
    if (failed() || !document.contains(key)) return out;
    const json& value = document[key];
    if (!value.is_array()) {
      fail(key, "must be a list");
      return out;
    }
    // Stops at the first bad entry, so the result may be shorter than the document's list. That is
    // harmless only because parse discards everything once a problem is recorded.
    for (std::size_t i = 0; i < value.size() && !failed(); ++i) out.push_back(one(value[i], item(key, i)));
    return out;
  }

  const json& required(const json& object, const std::string& field, const char* key) {
    // Returned by reference, so the null value has to outlive the call. The readers never
    // interpret it: it is returned only with a failure recorded, and they test failed() before
    // looking at the value.
    static const json missing;
    if (failed()) return missing;
    if (!object.contains(key)) {
      fail(join(field, key), "is missing");
      return missing;
    }
    return object[key];
  }

  static std::string join(const std::string& field, const std::string& key) {
    return field.empty() ? key : field + "." + key;
  }
  static std::string item(const std::string& field, std::size_t index) { return fmt::format("{}[{}]", field, index); }
};

// Checks what no single field can show. A city level has three bays, or two when it is a
// single-stop level; any other mode has one, whatever the level index says.
void checkCounts(Reader& r, const LevelFile& level, int mode, int index) {
  if (r.failed()) return;
  const bool city = mode == 0;
  const bool singleStop = LevelWiseControllingCity::isSingleStopLevel(index);
  const std::size_t bays = !city ? 1 : singleStop ? 2 : 3;
  const char* kind = !city ? "off-road levels need" : singleStop ? "single-stop city levels need" : "two-stop city levels need";
  if (level.bays.size() != bays) {
    r.fail("bays", fmt::format("{} {} bay{}, found {}", kind, bays, bays == 1 ? "" : "s", level.bays.size()));
  } else if (level.arrows.size() != level.bays.size()) {
    r.fail("arrows", fmt::format("needs one group per bay ({}), found {}", level.bays.size(), level.arrows.size()));
  } else if (city && level.passengers.size() < 3) {
    // Off-road levels may have no passengers at all. In the city both passengers and paths must
    // number at least three, and extra paths are accepted: five passengers with four paths fail,
    // three with four pass.
    r.fail("passengers", fmt::format("city levels need at least 3 passengers, found {}", level.passengers.size()));
  } else if (level.passengerPaths.size() < level.passengers.size() || (city && level.passengerPaths.size() < 3)) {
    r.fail("passengerPaths", fmt::format("needs a path for each of the {} passengers (at least 3 in city levels), found {}",
                                         level.passengers.size(), level.passengerPaths.size()));
  }
  // An absent stoppingPoints key was read as an empty list, so the omission first shows here.
  for (std::size_t i = 0; i < level.roadActors.size() && !r.failed(); ++i) {
    if (level.roadActors[i].stoppingPoints.empty()) {
      r.fail(fmt::format("roadActors[{}].stoppingPoints", i), "every road actor needs at least one stopping point");
    }
  }
}
}  // namespace

std::string LevelFile::relativePath(int mode, int level) {
  // Mode 1 is off-road and every other number falls to city. Levels are padded to two digits: 1
  // gives "01", 12 gives "12".
  return fmt::format("levels/{}/{:02}.json", mode == 1 ? "offroad" : "city", level);
}

LevelFile LevelFile::load(const std::string& path, int mode, int level) {
  std::ifstream in(path);
  if (!in) {
    LevelFile missing;
    missing.error_ = path + ": cannot be read (missing or not a file)";
    return missing;
  }
  std::stringstream text;
  // An empty file leaves the text empty, which parse then reports as invalid JSON.
  text << in.rdbuf();
  return parse(text.str(), path, mode, level);
}

LevelFile LevelFile::parse(const std::string& text, const std::string& fileName, int mode, int level) {
  LevelFile out;
  // The false turns exceptions off: a syntax error comes back as a discarded value, tested next.
  const json document = json::parse(text, nullptr, false);
  if (document.is_discarded()) {
    out.error_ = fileName + ": not valid JSON";
    return out;
  }
  Reader r;
  r.onlyKeys(document, "", {"bus", "driver", "passengers", "passengerPaths", "bays", "arrows", "route", "roadWidth",
                            "roads", "checkpoints", "coinBoxes", "checkposts", "water", "failureZones", "roadActors",
                            "buildings", "trees", "rocks"});
  if (r.failed()) {
    // A root that is not an object has no field name to report, so it gets a sentence of its own.
    // Nothing has been read into out yet, so it can be returned with just the error.
    out.error_ = fileName + ": " + (document.is_object() ? r.error : "the level must be a JSON object");
    return out;
  }
  const auto pose = [&r](const json& v, const std::string& f) { return r.pose(v, f); };
  const auto point = [&r](const json& v, const std::string& f) { return r.point(v, f); };
  out.busStart = r.pose(r.required(document, "", "bus"), "bus");
  out.driverStart = r.pose(r.required(document, "", "driver"), "driver");
  out.passengers = r.list<Pose>(document, "passengers", pose);
  out.passengerPaths = r.list<std::vector<glm::vec3>>(
      document, "passengerPaths", [&r](const json& v, const std::string& f) { return r.line(v, f, 1); });
  // Without this, a missing list would be read as empty and reported by checkCounts as a wrong
  // number of bays.
  if (!document.contains("bays")) r.fail("bays", "is missing");
  out.bays = r.list<Pose>(document, "bays", pose);
  out.arrows = r.list<std::vector<Pose>>(document, "arrows", [&r, &pose](const json& v, const std::string& f) {
    std::vector<Pose> group;
    if (!v.is_array()) {
      r.fail(f, "must be a list of arrows");
      return group;
    }
    // The index is added to the group's own name, so a bad arrow is reported as, say,
    // "arrows[1][0].position".
    for (std::size_t i = 0; i < v.size(); ++i) group.push_back(pose(v[i], Reader::item(f, i)));
    return group;
  });
  out.route = r.line(r.required(document, "", "route"), "route", 2);
  if (document.contains("roadWidth")) out.roadWidth = r.number(document["roadWidth"], "roadWidth", 4.0f, 40.0f);
  out.roads = r.list<std::vector<glm::vec3>>(document, "roads",
                                             [&r](const json& v, const std::string& f) { return r.line(v, f, 2); });
  out.checkpoints = r.list<Pose>(document, "checkpoints", pose);
  out.coinBoxes = r.list<glm::vec3>(document, "coinBoxes", point);
  out.checkposts = r.list<Pose>(document, "checkposts", pose);
  // The last argument is the box's height when the file gives only width and depth: 2 for water, 4
  // for failure zones and stopping points.
  out.water = r.list<Area>(document, "water", [&r](const json& v, const std::string& f) { return r.area(v, f, 2.0f); });
  out.failureZones =
      r.list<Area>(document, "failureZones", [&r](const json& v, const std::string& f) { return r.area(v, f, 4.0f); });
  out.roadActors = r.list<Actor>(document, "roadActors", [&r](const json& v, const std::string& f) {
    Actor a;
    r.onlyKeys(v, f, {"colour", "speed", "waypoints", "stoppingPoints"});
    if (r.failed()) return a;
    if (v.contains("colour")) a.colour = r.colour(v["colour"], Reader::join(f, "colour"));
    if (v.contains("speed")) a.speed = r.number(v["speed"], Reader::join(f, "speed"), 0.0f, 40.0f);
    a.waypoints = r.line(r.required(v, f, "waypoints"), Reader::join(f, "waypoints"), 2);
    // list names the entries from the key alone, "stoppingPoints[0]", so the actor's name is put
    // in front: "roadActors[2].stoppingPoints[0].size".
    a.stoppingPoints = r.list<Area>(v, "stoppingPoints", [&r, &f](const json& s, const std::string& sf) {
      return r.area(s, Reader::join(f, sf), 4.0f);
    });
    return a;
  });
  out.buildings = r.list<Building>(document, "buildings", [&r](const json& v, const std::string& f) {
    Building b;
    r.onlyKeys(v, f, {"position", "heading", "size", "colour"});
    if (r.failed()) return b;
    b.pose.position = r.point(r.required(v, f, "position"), Reader::join(f, "position"));
    if (v.contains("heading")) b.pose.heading = r.number(v["heading"], Reader::join(f, "heading"), -360.0f, 360.0f);
    b.size = r.size(r.required(v, f, "size"), Reader::join(f, "size"), 10.0f);
    if (v.contains("colour")) b.colour = r.colour(v["colour"], Reader::join(f, "colour"));
    return b;
  });
  out.trees = r.list<Prop>(document, "trees", [&r](const json& v, const std::string& f) { return r.prop(v, f); });
  out.rocks = r.list<Prop>(document, "rocks", [&r](const json& v, const std::string& f) { return r.prop(v, f); });
  // Comes after all the lists are filled, and does nothing if a field has already failed, as
  // half-read lists would give misleading counts.
  checkCounts(r, out, mode, level);
  if (r.failed()) {
    // A fresh object rather than out, whose fields may be partly filled by now.
    LevelFile empty;
    empty.error_ = fileName + ": " + r.error;
    return empty;
  }
  return out;
}
