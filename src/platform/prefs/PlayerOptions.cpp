/*
 * Keeps the player's options as one immutable object, loaded from a JSON file on first use and
 * replaced as a whole on save. Reading checks the field names, then the values, and the first
 * problem discards the whole file in favour of the defaults. Saving writes the file before the new
 * object comes into force, after trying to move aside a file that could not be used. The action
 * table supplies the default bindings and decides which actions clash when a key is rebound. One
 * mutex guards the loaded state, and headless runs neither read nor write the player's file.
 */
#include "platform/prefs/PlayerOptions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/SafeFile.h"
#include "platform/prefs/InputBindings.h"
#include "platform/prefs/UserDirectories.h"

namespace platform {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Where an action is read: two actions read in the same place cannot share a key.
enum class Use { Driving, Menus, Everywhere };

// Every bindable action with its default keys and gamepad buttons.
struct Action {
  const char* name;
  // The first name is the one rebind() replaces. These defaults do not pass through InputBindings,
  // so they must be written in SDL's own spelling: "Left Shift" for a key, "dpup" for a button.
  std::vector<std::string> keys;
  std::vector<std::string> gamepad;
  // Lets rebind() leave a shared name alone where it does no harm: handbrake and press both have
  // the button "a", one while driving and one in menus.
  Use use;
  // The pad's trigger or stick (SDL's axis name) that drives it whatever is
  // bound: DriveInput and TouchAxes read them.
  const char* padAxis = "";
};

const std::vector<Action>& actionTable() {
  static const std::vector<Action> table = {
      {"throttle", {"W", "Up"}, {}, Use::Driving, "righttrigger"},
      {"brake", {"S", "Down"}, {}, Use::Driving, "lefttrigger"},
      {"steer-left", {"A", "Left"}, {}, Use::Driving, "leftx"},
      {"steer-right", {"D", "Right"}, {}, Use::Driving, "leftx"},
      {"handbrake", {"Space"}, {"a"}, Use::Driving},
      {"horn", {"H"}, {}, Use::Driving},
      {"camera", {"C"}, {"y"}, Use::Driving},
      {"pause", {"Escape"}, {"start"}, Use::Driving},
      {"back", {"Escape"}, {"b"}, Use::Menus},
      {"press", {"Return"}, {"a"}, Use::Menus},
      {"menu-up", {"Up"}, {"dpup"}, Use::Menus},
      {"menu-down", {"Down"}, {"dpdown"}, Use::Menus},
      {"menu-left", {"Left"}, {"dpleft"}, Use::Menus},
      {"menu-right", {"Right"}, {"dpright"}, Use::Menus},
      {"fullscreen", {"F11"}, {}, Use::Everywhere},
      {"look-left", {"Q"}, {}, Use::Driving, "rightx"},
      {"look-right", {"E"}, {}, Use::Driving, "rightx"},
      {"run", {"Left Shift", "Right Shift"}, {"leftstick"}, Use::Driving},
      {"back-to-road", {"R"}, {"back"}, Use::Driving},
      {"indicator-left", {"Z"}, {"leftshoulder"}, Use::Driving},
      {"indicator-right", {"X"}, {"rightshoulder"}, Use::Driving},
      {"hazard", {"V"}, {"x"}, Use::Driving},
  };
  return table;
}

// An action missing from the table counts as read everywhere, so it clashes with any action that
// shares its key.
Use useOf(const std::string& action) {
  for (const Action& a : actionTable()) {
    if (action == a.name) return a.use;
  }
  return Use::Everywhere;
}

// Symmetric, so rebind() may pass the two actions in either order.
bool readTogether(Use a, Use b) { return a == b || a == Use::Everywhere || b == Use::Everywhere; }

constexpr std::size_t kLargestFile = 256 * 1024;  // a hand-edited options file is a few kilobytes
// In this and the three lists below, a name's position is its enum value: choice() casts the index
// to the enum and the name functions index with the enum. Reordering an enum without its list
// would change what saved files mean.
constexpr std::array kQualities{"low", "medium", "high"};
constexpr std::array kCameraViews{"chase-near", "chase-far", "cockpit", "top-down"};
constexpr std::array kColourBlind{"off", "deuteranopia", "protanopia", "tritanopia"};
constexpr std::array kPedalModes{"hold", "toggle"};

// The field names read() accepts. A field that write() puts out must be here too, or the next load
// would reject the whole file as having an unknown field.
const char* const kFields[] = {"effectsVolume",   "musicVolume",     "fullscreen",     "resolution",  "vsync",
                               "graphicsQuality", "uiScale",         "cameraView",     "keys",        "gamepad",
                               "ghostBus",        "hints",           "assistMoreTime", "colourBlind", "reduceMotion",
                               "pedalMode",       "highContrastHud", "rumble",         "wheel",       "forceFeedback",
                               "language"};

// Reads the fields one by one so the first bad one is named.
struct Reader {
  // A reference, so the parsed document must outlive the reader.
  const json& root;
  std::string problem;

  // Null when the field is absent, which leaves the caller's default as it is, and also once a
  // problem is set. That second case makes the later reads do nothing, so the first problem is the
  // one reported.
  const json* field(const char* name) { return problem.empty() && root.contains(name) ? &root.at(name) : nullptr; }

  void fraction(const char* name, float lo, float hi, float& out) {
    const json* value = field(name);
    if (!value) return;
    // Anything but a number becomes NAN and fails the isfinite test. The range tests alone would
    // let it through, as comparisons with NAN are false.
    const double v = value->is_number() ? value->get<double>() : NAN;
    if (!std::isfinite(v) || v < lo || v > hi) {
      return fail(name, fmt::format("must be a number from {:g} to {:g}", lo, hi));
    }
    out = static_cast<float>(v);
  }

  void flag(const char* name, bool& out) {
    const json* value = field(name);
    if (!value) return;
    if (!value->is_boolean()) return fail(name, "must be true or false");
    out = value->get<bool>();
  }

  void size(const char* name, WindowSize& out) {
    const json* value = field(name);
    if (!value) return;
    // A value that is not a string takes the same path as a text that does not parse.
    const auto size = value->is_string() ? WindowSize::parse(value->get<std::string>()) : std::nullopt;
    if (!size) return fail(name, "must be a text " + WindowSize::accepted());
    out = *size;
  }

  template <class Enum, std::size_t N>
  void choice(const char* name, const std::array<const char*, N>& names, Enum& out) {
    const json* value = field(name);
    if (!value) return;
    // The string test sits in the loop condition so that a value of another type skips the search
    // and gets the error listing the names.
    for (std::size_t i = 0; value->is_string() && i < N; ++i) {
      if (value->get<std::string>() == names[i]) {
        out = static_cast<Enum>(i);
        return;
      }
    }
    std::string list;
    for (std::size_t i = 0; i < N; ++i) {
      // Joins the names as a sentence would: "low", "medium" or "high" for three, "hold" or
      // "toggle" for two.
      list += fmt::format("{}\"{}\"", i == 0 ? "" : i + 1 == N ? " or " : ", ", names[i]);
    }
    fail(name, "must be " + list);
  }

  // Only the actions given change; each name is put in SDL's own spelling.
  void bindings(const char* name, std::string (*canonical)(const std::string&), const char* what,
                PlayerOptions::Bindings& out) {
    const json* value = field(name);
    if (!value) return;
    if (!value->is_object()) return fail(name, "must be an object of action: [names]");
    // Works on a copy, so a bad entry halfway through leaves `out` untouched.
    PlayerOptions::Bindings read = out;
    for (const auto& [action, names] : value->items()) {
      const std::string at = fmt::format("{}.{}", name, action);
      // The actions already in `out` are the known ones, so it must come in holding them all, even
      // those with an empty list.
      if (!read.contains(action)) return fail(at, "unknown action");
      if (!names.is_array()) return fail(at, fmt::format("must be a list of {}", what));
      std::vector<std::string> list;
      for (std::size_t i = 0; i < names.size(); ++i) {
        // The names are stored in canonical spelling because keyBound() and rebind() compare them
        // exactly: "return" in the file becomes "Return". An entry that is not a string is refused
        // just like a name SDL does not know.
        const std::string spelled = names[i].is_string() ? canonical(names[i].get<std::string>()) : "";
        if (spelled.empty()) return fail(fmt::format("{}[{}]", at, i), fmt::format("must be one of SDL's {}", what));
        list.push_back(spelled);
      }
      // Replaces the action's whole list rather than adding to it, so [] leaves the action with
      // nothing bound.
      read[action] = std::move(list);
    }
    out = std::move(read);
  }

  // "" or a language code: "de", "pt_BR". Whether the game speaks it is the catalogue's to say.
  void language(const char* name, std::string& out) {
    const json* value = field(name);
    if (!value) return;
    // The "?" stands for a value that is not a string; at one character it fails every form below.
    const std::string code = value->is_string() ? value->get<std::string>() : "?";
    const auto lower = [&](std::size_t i) { return code[i] >= 'a' && code[i] <= 'z'; };
    const auto upper = [&](std::size_t i) { return code[i] >= 'A' && code[i] <= 'Z'; };
    // The length is tested before any character is indexed. "pt_BR" passes; "pt-BR" fails on the
    // separator and "deu" on its length.
    const bool ok = code.empty() || (code.size() == 2 && lower(0) && lower(1)) ||
                    (code.size() == 5 && lower(0) && lower(1) && code[2] == '_' && upper(3) && upper(4));
    if (!ok) return fail(name, "must be \"\" (as the system says) or a language code such as \"de\" or \"pt_BR\"");
    out = code;
  }

  // Each control an object of axis, invert, deadZone and range, all optional.
  void wheel(const char* name, std::optional<PlayerOptions::WheelMapping>& out) {
    const json* value = field(name);
    if (!value) return;
    if (!value->is_object()) return fail(name, "must be an object of steer, throttle, brake");
    // Starts from the mapping's defaults, so a control or setting left out of the file gets its
    // default. An empty object still sets a mapping, unlike an absent field.
    PlayerOptions::WheelMapping read;
    // These point into `read`, so the loop below fills it by control name, and nothing reaches
    // `out` until every entry has passed.
    const std::pair<const char*, PlayerOptions::WheelAxis*> controls[] = {{"steer", &read.steer},
                                                                          {"throttle", &read.throttle},
                                                                          {"brake", &read.brake}};
    for (const auto& item : value->items()) {
      // Named, not bound: clang 14 lets no lambda capture a structured binding.
      const std::string& control = item.key();
      const json& settings = item.value();
      const std::string at = fmt::format("{}.{}", name, control);
      const auto it =
          std::find_if(std::begin(controls), std::end(controls), [&](const auto& c) { return control == c.first; });
      if (it == std::end(controls)) return fail(at, "unknown control (steer, throttle or brake)");
      if (!settings.is_object()) return fail(at, "must be an object of axis, invert, deadZone, range");
      PlayerOptions::WheelAxis& axis = *it->second;
      for (const auto& [key, v] : settings.items()) {
        const std::string where = at + "." + key;
        if (key == "axis") {
          if (!v.is_number_integer() || v.get<int>() < -1 || v.get<int>() >= PlayerOptions::kWheelAxes) {
            return fail(where,
                        fmt::format("must be a whole number from -1 (none) to {}", PlayerOptions::kWheelAxes - 1));
          }
          axis.axis = v.get<int>();
        } else if (key == "invert") {
          if (!v.is_boolean()) return fail(where, "must be true or false");
          axis.invert = v.get<bool>();
        } else if (key == "deadZone" || key == "range") {
          const bool dead = key == "deadZone";
          const float lo = dead ? 0.0f : 0.1f, hi = dead ? 0.5f : 1.0f;
          const double d = v.is_number() ? v.get<double>() : NAN;
          if (!std::isfinite(d) || d < lo || d > hi) {
            return fail(where, fmt::format("must be a number from {:g} to {:g}", lo, hi));
          }
          (dead ? axis.deadZone : axis.range) = static_cast<float>(d);
        } else {
          return fail(where, "unknown field (axis, invert, deadZone or range)");
        }
      }
    }
    out = read;
  }

  // Does not stop the caller, so each check returns right after calling it. `name` may be a path
  // into the field, such as keys.horn[0].
  void fail(const std::string& name, const std::string& reason) { problem = name + ": " + reason; }
};

// Null options mean nothing is loaded yet; the next get() fills them in.
struct Loaded {
  std::shared_ptr<const PlayerOptions> options;
  bool fileBroken = false;  // the file on disk was not used; keep it when saving over it
};

// Call with guard() held: get(), save() and reset() all change this state.
Loaded& loaded() {
  static Loaded state;
  return state;
}

std::mutex& guard() {
  static std::mutex m;
  return m;
}

}  // namespace

// In table order, built once at the first call.
const std::vector<std::string>& PlayerOptions::actions() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Action& a : actionTable()) out.push_back(a.name);
    return out;
  }();
  return names;
}

// Every action gets an entry, even with an empty list, so a file may bind an action that has no
// default.
PlayerOptions::Bindings PlayerOptions::defaultKeys() {
  Bindings out;
  for (const Action& a : actionTable()) out[a.name] = a.keys;
  return out;
}

// "" means either that no axis drives the action or that the action is unknown; "throttle" gives
// "righttrigger".
std::string PlayerOptions::padAxisOf(const std::string& action) {
  for (const Action& a : actionTable()) {
    if (action == a.name) return a.padAxis;
  }
  return "";
}

PlayerOptions::Bindings PlayerOptions::defaultGamepad() {
  Bindings out;
  for (const Action& a : actionTable()) out[a.name] = a.gamepad;
  return out;
}

// Puts `name` first among the action's bindings and returns the first other action found to hold
// it, or "". Throttle on W and Up, given "S", ends with S and Up; brake then has W and Down, and
// "brake" is returned. The name is compared exactly, so pass it in SDL's spelling. Only this
// object changes; save() puts it in force.
std::string PlayerOptions::rebind(Device device, const std::string& action, const std::string& name) {
  Bindings& bindings = device == Device::Keyboard ? keys : gamepad;
  std::vector<std::string>& mine = bindings[action];
  if (const auto at = std::find(mine.begin(), mine.end(), name); at != mine.end()) {
    std::iter_swap(mine.begin(), at);  // already one of its own: now the first
    return "";
  }
  // Copied before the front is overwritten below, since it is what the other action gets in
  // exchange.
  const std::string given = mine.empty() ? "" : mine.front();
  if (mine.empty()) {
    mine.push_back(name);
  } else {
    mine.front() = name;
  }
  std::string swapped;
  for (auto& [other, names] : bindings) {
    if (other == action || !readTogether(useOf(other), useOf(action))) continue;
    const auto at = std::find(names.begin(), names.end(), name);
    if (at == names.end()) continue;
    // A swap with the first one found, so it keeps a key; any further one lets go.
    if (!swapped.empty() || given.empty() || std::find(names.begin(), names.end(), given) != names.end()) {
      // Also taken when there is no old name to give, or when the other action has that name
      // already and would list it twice. Horn has no button by default: giving it "a" removes that
      // from handbrake and returns "handbrake".
      names.erase(at);
    } else {
      *at = given;
    }
    if (swapped.empty()) swapped = other;
  }
  return swapped;
}

// The value indexes the list unchecked here and in the three functions below, so it must be one of
// the enum's own.
std::string PlayerOptions::qualityName(Quality quality) { return kQualities[static_cast<std::size_t>(quality)]; }

std::string PlayerOptions::cameraViewName(CameraView view) { return kCameraViews[static_cast<std::size_t>(view)]; }

std::string PlayerOptions::colourBlindName(ColourBlind setting) {
  return kColourBlind[static_cast<std::size_t>(setting)];
}

std::string PlayerOptions::pedalModeName(PedalMode mode) { return kPedalModes[static_cast<std::size_t>(mode)]; }

std::string PlayerOptions::file() { return (UserDirectories::config() / "options.json").string(); }

// Returns either the file's options in full or plain defaults, never a mix. `error` tells the
// cases apart: it is empty for a good file and for a missing one, which is the normal state before
// the first save.
PlayerOptions PlayerOptions::read(const std::string& path, std::string& error) {
  error.clear();
  std::string content;
  switch (SafeFile::read(path, kLargestFile, content, error)) {
    case SafeFile::Read::ok: break;
    case SafeFile::Read::missing: error.clear(); return {};
    case SafeFile::Read::tooLarge:
    case SafeFile::Read::unreadable: error = path + ": (whole file): " + error; return {};
  }
  // With exceptions turned off, malformed text comes back as a discarded value, tested on the next
  // line.
  const json root = json::parse(content, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    error = path + ": (whole file): must be a JSON object";
    return {};
  }
  // Checked before any value is read, so a misspelt field is reported instead of silently keeping
  // its default.
  for (const auto& item : root.items()) {
    if (std::find(std::begin(kFields), std::end(kFields), item.key()) == std::end(kFields)) {
      error = path + ": " + item.key() + ": unknown field";
      return {};
    }
  }
  PlayerOptions o;
  // The order of the calls below decides which problem is reported when a file has several.
  Reader r{root, {}};
  r.fraction("effectsVolume", 0.0f, 1.0f, o.effectsVolume);
  r.fraction("musicVolume", 0.0f, 1.0f, o.musicVolume);
  r.flag("fullscreen", o.fullscreen);
  r.size("resolution", o.resolution);
  r.flag("vsync", o.vsync);
  r.choice("graphicsQuality", kQualities, o.quality);
  r.fraction("uiScale", kMinUiScale, kMaxUiScale, o.uiScale);
  r.choice("cameraView", kCameraViews, o.cameraView);
  r.flag("ghostBus", o.ghostBus);
  r.flag("hints", o.hints);
  r.flag("assistMoreTime", o.assistMoreTime);
  r.choice("colourBlind", kColourBlind, o.colourBlind);
  r.flag("reduceMotion", o.reduceMotion);
  r.choice("pedalMode", kPedalModes, o.pedalMode);
  r.flag("highContrastHud", o.highContrastHud);
  r.fraction("rumble", 0.0f, 1.0f, o.rumble);
  r.wheel("wheel", o.wheel);
  r.fraction("forceFeedback", 0.0f, 1.0f, o.forceFeedback);
  r.language("language", o.language);
  r.bindings("keys", InputBindings::keyName, "key names", o.keys);
  r.bindings("gamepad", InputBindings::buttonName, "game-controller button names", o.gamepad);
  if (!r.problem.empty()) {
    error = path + ": " + r.problem;
    return {};
  }
  return o;
}

// Uses the same field names and enum texts as read(), so a new option has to be added in both and
// in kFields.
bool PlayerOptions::write(const std::string& path, std::string& error) const {
  json root = {
      {"effectsVolume", effectsVolume},
      {"musicVolume", musicVolume},
      {"fullscreen", fullscreen},
      {"resolution", resolution.text()},
      {"vsync", vsync},
      {"graphicsQuality", qualityName(quality)},
      {"uiScale", uiScale},
      {"cameraView", cameraViewName(cameraView)},
      {"ghostBus", ghostBus},
      {"hints", hints},
      {"assistMoreTime", assistMoreTime},
      {"colourBlind", colourBlindName(colourBlind)},
      {"reduceMotion", reduceMotion},
      {"pedalMode", pedalModeName(pedalMode)},
      {"highContrastHud", highContrastHud},
      {"rumble", rumble},
      {"forceFeedback", forceFeedback},
      {"language", language},
      {"keys", keys},
      {"gamepad", gamepad},
  };
  // Left out when there is no mapping, because read() treats any wheel object, even an empty one,
  // as a mapping.
  if (wheel) {
    const auto axis = [](const WheelAxis& a) {
      return json{{"axis", a.axis}, {"invert", a.invert}, {"deadZone", a.deadZone}, {"range", a.range}};
    };
    root["wheel"] = {{"steer", axis(wheel->steer)}, {"throttle", axis(wheel->throttle)}, {"brake", axis(wheel->brake)}};
  }
  // A crash mid-write leaves the old file.
  if (!SafeFile::replace(path, root.dump(2) + "\n", error)) {
    error = path + ": cannot be written (" + error + ")";
    return false;
  }
  return true;
}

// Callers share one immutable object, and one they still hold stays valid and unchanged after a
// later save. The lock is held while the file is read, so nothing read() calls, the InputBindings
// name functions included, may call get() or save().
std::shared_ptr<const PlayerOptions> PlayerOptions::get() {
  std::lock_guard lock(guard());
  Loaded& state = loaded();
  if (!state.options && Application::headless()) {
    // Headless runs repeat exactly whoever runs them: the player's file is not theirs.
    state.options = std::make_shared<const PlayerOptions>();
  } else if (!state.options) {
    std::string error;
    state.options = std::make_shared<const PlayerOptions>(read(file(), error));
    // A missing file leaves the error empty, so it does not count as broken.
    state.fileBroken = !error.empty();
    if (state.fileBroken) Log::error("Options file not used: " + error);
  }
  return state.options;
}

bool PlayerOptions::save(const PlayerOptions& options) {
  get();  // so a broken file is known before it is written over
  // Taken only after get() has returned: get() locks the same mutex, which is not recursive, so
  // calling it from here on would deadlock.
  std::lock_guard lock(guard());
  Loaded& state = loaded();
  // Headless, the new options hold for this process only and the disk is not touched.
  if (Application::headless()) {
    state.options = std::make_shared<const PlayerOptions>(options);
    return true;
  }
  const std::string path = file();
  if (state.fileBroken) {
    // Each broken version is kept: the player may want what they wrote.
    std::string error;
    const fs::path kept = SafeFile::moveAside(path, ".broken", error);
    if (!kept.empty()) Log::line("Options file {} kept as {}", path, kept.string());
    state.fileBroken = false;
  }
  std::string error;
  // On failure the old options stay in force and the caller gets false.
  if (!options.write(path, error)) {
    Log::error("Options not saved: " + error);
    return false;
  }
  // Comes after the write, so options that could not be stored are not put in force.
  state.options = std::make_shared<const PlayerOptions>(options);
  return true;
}

// Forgets the loaded options and the broken mark, so the next get() loads afresh. The file stays
// as it is, and pointers already handed out remain valid.
void PlayerOptions::reset() {
  std::lock_guard lock(guard());
  loaded() = {};
}

}  // namespace platform
