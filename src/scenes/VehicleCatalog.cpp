/*
 * Turns the JSON list of buses into VehicleEntry records, taking the file whole or not at all. The
 * path runs from get through load and parse to Checker, which walks the list bus by bus and stops
 * at the first problem. That problem's text becomes error_, and the built-in buses replace
 * whatever had been read. load then also looks for the model files, and get keeps the result until
 * the data directory changes.
 */
#include "scenes/VehicleCatalog.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Application.h"
#include "platform/core/Log.h"

namespace {

using nlohmann::json;

// The order must match the arguments of VehicleTuning::fromBars, since entry passes the values on
// by position.
const char* const kBarNames[] = {"speed", "acceleration", "braking", "handling", "grip"};

// Walks one file and keeps the first problem found ("field: reason").
struct Checker {
  // Empty means no check has failed; parse decides by this text and not by what catalog returns.
  std::string problem;

  // Returns false so that a check can report and leave in one statement. Later calls do not
  // replace the first message.
  bool fail(const std::string& field, const std::string& reason) {
    if (problem.empty()) problem = field + ": " + reason;
    return false;
  }

  // `where` is a prefix that already ends in a dot, giving messages such as "vehicles[2].colr:
  // unknown field". Refusing unknown names catches a misspelt optional field, which would
  // otherwise silently keep its default.
  bool onlyKeys(const json& object, const std::string& where, std::initializer_list<const char*> allowed) {
    for (const auto& item : object.items()) {
      const bool known = std::any_of(allowed.begin(), allowed.end(), [&](const char* k) { return item.key() == k; });
      if (!known) return fail(where + item.key(), "unknown field");
    }
    return true;
  }

  // A null result has already been reported. number, wholeNumber and colour accept null and just
  // return false, so this call can be nested in theirs.
  const json* required(const json& object, const char* key, const std::string& where) {
    if (!object.contains(key)) {
      fail(where + key, "missing");
      return nullptr;
    }
    return &object.at(key);
  }

  // Both bounds are allowed. `out` is written only on success, so the caller's default survives a
  // failure.
  bool number(const json* value, const std::string& field, float low, float high, float& out) {
    if (!value) return false;
    if (!value->is_number()) return fail(field, "must be a number");
    const double v = value->get<double>();
    if (v < low || v > high) return fail(field, fmt::format("must be between {} and {}", low, high));
    out = static_cast<float>(v);
    return true;
  }

  bool wholeNumber(const json* value, const std::string& field, int& out) {
    if (!value) return false;
    // A price written as 2000.0 is refused too, because the library holds it as a floating-point
    // number.
    if (!value->is_number_integer()) return fail(field, "must be a whole number");
    const auto v = value->get<long long>();
    // Checked in the wider type first, so that the cast to int below cannot overflow.
    if (v < 0 || v > 1'000'000'000) return fail(field, "must be between 0 and 1000000000");
    out = static_cast<int>(v);
    return true;
  }

  bool colour(const json* value, const std::string& field, glm::vec3& out) {
    if (!value) return false;
    // The cast is needed because isxdigit has undefined behaviour for negative char values.
    const auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    if (!value->is_string()) return fail(field, "must be a colour \"#RRGGBB\"");
    const auto text = value->get<std::string>();
    if (text.size() != 7 || text[0] != '#' || !std::all_of(text.begin() + 1, text.end(), hex)) {
      return fail(field, "must be a colour \"#RRGGBB\"");
    }
    // In "#FF8000" channel 1 reads "80", which is 128, and gives about 0.50. The digits were
    // checked above, so stoi does not throw.
    const auto channel = [&](int i) { return std::stoi(text.substr(1 + 2 * i, 2), nullptr, 16) / 255.0f; };
    out = {channel(0), channel(1), channel(2)};
    return true;
  }

  // On failure `e` may be half filled; catalog then leaves it out of the list.
  bool entry(const json& bus, const std::string& field, VehicleEntry& e) {
    if (!bus.is_object()) return fail(field, "must be an object");
    const std::string where = field + ".";
    if (!onlyKeys(bus, where,
                  {"name", "colour", "price", "bars", "mass", "wheelCount", "model", "length", "wheelRadius"}))
      return false;
    const json* name = required(bus, "name", where);
    if (!name) return false;
    if (!name->is_string() || name->get<std::string>().empty()) return fail(where + "name", "must be a non-empty text");
    e.name = name->get<std::string>();
    if (!colour(required(bus, "colour", where), where + "colour", e.colour)) return false;
    if (!wholeNumber(required(bus, "price", where), where + "price", e.price)) return false;

    const json* bars = required(bus, "bars", where);
    if (!bars) return false;
    if (!bars->is_object()) return fail(where + "bars", "must be an object");
    const std::string barsWhere = where + "bars.";
    if (!onlyKeys(*bars, barsWhere, {"speed", "acceleration", "braking", "handling", "grip"})) return false;
    float v[5];
    for (int i = 0; i < 5; ++i) {
      if (!number(required(*bars, kBarNames[i], barsWhere), barsWhere + kBarNames[i], 0.0f, 1.0f, v[i])) return false;
    }
    // Zero stands for no mass given, as in the presets. A file cannot write it, since the allowed
    // range starts at 500.
    float mass = 0.0f;
    if (bus.contains("mass") && !number(&bus.at("mass"), where + "mass", 500.0f, 60000.0f, mass)) return false;
    e.tuning = platform::VehicleTuning::fromBars(v[0], v[1], v[2], v[3], v[4], mass);

    int wheelCount = 4;
    if (bus.contains("wheelCount")) {
      const json& wheels = bus.at("wheelCount");
      // The type test must come first, because get throws on a value that is not a number.
      if (!wheels.is_number_integer() || (wheels.get<long long>() != 4 && wheels.get<long long>() != 6)) {
        return fail(where + "wheelCount", "must be 4 or 6");
      }
      wheelCount = wheels.get<int>();
    }
    // The same measures as the default geometry in VehicleEntry.
    float length = 11.0f, wheelRadius = 0.44f;
    if (bus.contains("length") && !number(&bus.at("length"), where + "length", 7.0f, 14.0f, length)) return false;
    if (bus.contains("wheelRadius") &&
        !number(&bus.at("wheelRadius"), where + "wheelRadius", 0.35f, 0.6f, wheelRadius)) {
      return false;
    }
    e.geometry = platform::VehicleGeometry::bus(length, wheelCount, wheelRadius);
    // Needs the wheelbase, so it comes after the geometry is made, and after fromBars, which
    // replaces the whole tuning.
    e.tuning.fitSteering(e.geometry.wheelbase());
    if (bus.contains("model")) {
      // A file name under models/: letters, digits, '-' and '_' only.
      const json& model = bus.at("model");
      // Slashes and dots are refused, so the name load builds from it is a file directly in
      // models/.
      const auto fileSafe = [](const std::string& m) {
        return !m.empty() && m.size() <= 64 && std::all_of(m.begin(), m.end(), [](char c) {
          return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
        });
      };
      if (!model.is_string() || !fileSafe(model.get<std::string>())) {
        return fail(where + "model", "must name a model file: 1 to 64 letters, digits, '-' or '_'");
      }
      e.model = model.get<std::string>();
    }
    return true;
  }

  // Buses before a faulty one are already in `out` when this returns false; parse throws them away
  // with the rest.
  bool catalog(const json& root, std::vector<VehicleEntry>& out) {
    if (!root.is_object()) return fail("(top level)", "must be an object");
    if (!onlyKeys(root, "", {"vehicles"})) return false;
    const json* list = required(root, "vehicles", "");
    if (!list) return false;
    if (!list->is_array() || list->empty()) return fail("vehicles", "must be a non-empty list");
    for (std::size_t i = 0; i < list->size(); ++i) {
      VehicleEntry e;
      if (!entry((*list)[i], fmt::format("vehicles[{}]", i), e)) return false;
      out.push_back(std::move(e));
    }
    return true;
  }
};

// Builds an entry in the same order as Checker::entry, but without its checks, so the values below
// must be kept within the same ranges by hand.
VehicleEntry preset(const char* name, const char* model, glm::vec3 colour, int price, const float (&bars)[5],
                    float length, int wheels, float wheelRadius, float mass) {
  VehicleEntry e;
  e.name = name;
  e.model = model;
  e.colour = colour;
  e.price = price;
  e.tuning = platform::VehicleTuning::fromBars(bars[0], bars[1], bars[2], bars[3], bars[4], mass);
  e.geometry = platform::VehicleGeometry::bus(length, wheels, wheelRadius);
  e.tuning.fitSteering(e.geometry.wheelbase());
  return e;
}

}  // namespace

VehicleCatalog VehicleCatalog::defaults() {
  VehicleCatalog c;
  // The same buses as data/vehicles.json.
  c.vehicles_ = {
      preset("Shuttle", "shuttle", {0.42f, 0.48f, 0.30f}, 0, {0.40f, 0.45f, 0.50f, 0.65f, 0.50f}, 8.6f, 4, 0.42f, 0.0f),
      preset("Troop Carrier", "troopCarrier", {0.55f, 0.50f, 0.35f}, 2000, {0.50f, 0.50f, 0.55f, 0.50f, 0.60f}, 11.4f,
             6, 0.46f, 11000.0f),
      preset("Desert Runner", "desertRunner", {0.76f, 0.65f, 0.45f}, 4000, {0.65f, 0.60f, 0.60f, 0.60f, 0.55f}, 10.0f,
             4, 0.52f, 0.0f),
      preset("Convoy Coach", "convoyCoach", {0.30f, 0.36f, 0.28f}, 7000, {0.75f, 0.70f, 0.70f, 0.40f, 0.70f}, 12.6f, 6,
             0.46f, 12000.0f),
      preset("Commander", "commander", {0.20f, 0.22f, 0.25f}, 10000, {0.90f, 0.85f, 0.85f, 0.80f, 0.85f}, 10.6f, 4,
             0.46f, 0.0f),
  };
  return c;
}

std::vector<std::string> VehicleCatalog::models() const {
  std::vector<std::string> out;
  for (const auto& v : vehicles_) out.push_back(v.model);
  return out;
}

VehicleCatalog VehicleCatalog::parse(const std::string& text, const std::string& fileName) {
  // The false turns exceptions off: broken text yields a discarded value, which is tested below.
  const json root = json::parse(text, nullptr, false);
  VehicleCatalog c;
  Checker check;
  if (root.is_discarded()) {
    check.fail("(whole file)", "not valid JSON");
  } else {
    check.catalog(root, c.vehicles_);
  }
  if (!check.problem.empty()) {
    // The defaults must be assigned before the message, because the assignment replaces the whole
    // object, error_ included.
    c = defaults();
    c.error_ = fileName + ": " + check.problem;
  }
  return c;
}

VehicleCatalog VehicleCatalog::load(const std::string& path) {
  std::ifstream in(path);
  VehicleCatalog c;
  if (!in) {
    c = defaults();
    c.error_ = path + ": cannot be read";
  } else {
    std::stringstream text;
    text << in.rdbuf();
    c = parse(text.str(), path);
    // Each bus's model file must be there beside the list (looked for, not opened).
    const auto folder = std::filesystem::path(path).parent_path();
    // The test on error_ skips the search when parse already failed and ends it at the first
    // missing file.
    for (int i = 0; i < c.count() && c.error_.empty(); ++i) {
      const std::string model = "models/" + c.vehicles_[static_cast<std::size_t>(i)].model + ".glb";
      std::error_code ignored;
      // With the error_code form a file system error does not throw and counts as a missing file.
      if (!std::filesystem::is_regular_file(folder / model, ignored)) {
        c = defaults();
        c.error_ = fmt::format("{}: vehicles[{}].model: no file {} beside it", path, i, model);
      }
    }
  }
  if (!c.error_.empty()) platform::Log::line("Vehicle list not used, built-in buses instead: " + c.error_);
  return c;
}

const VehicleCatalog& VehicleCatalog::get() {
  static std::mutex guard;
  static std::string loadedFrom;
  static VehicleCatalog catalog;
  // Held during the load as well, so a second thread waits for the finished list.
  std::lock_guard lock(guard);
  const std::string path = platform::Application::dataDirectory() + "/vehicles.json";
  // loadedFrom starts empty and the path never is, so the first call loads. A failed load is
  // remembered too, and is not repeated for the same directory.
  if (path != loadedFrom) {
    catalog = load(path);
    loadedFrom = path;
  }
  return catalog;
}

const VehicleEntry& VehicleCatalog::at(int index) const {
  // With five buses, -1 gives the first and 9 the last. The clamp needs at least one entry, which
  // holds for parsed and built-in lists alike.
  return vehicles_[static_cast<std::size_t>(std::clamp(index, 0, count() - 1))];
}
