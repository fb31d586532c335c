/*
 * Builds the settings in layers: built-in defaults, then one JSON file over them, then a second
 * over the result. A file is checked in full on a copy before it counts, so a rejected one leaves
 * the layer below as it was. The first get() does this work and keeps the outcome in one shared
 * object, which later calls return until reset() drops it.
 */
#include "platform/prefs/Settings.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/SafeFile.h"
#include "platform/prefs/UserDirectories.h"

namespace platform {
namespace {

using nlohmann::json;

// Made on first use, like guard(), so get() works even while other static objects are still being
// built. Null means not read yet.
std::unique_ptr<Settings>& loaded() {
  static std::unique_ptr<Settings> settings;
  return settings;
}

// Reads the fields one by one so the first bad one is named.
struct Reader {
  const json& root;
  std::string problem;

  // The checks share this shape: an absent field, or a problem already found, returns true and
  // leaves out alone. A field that is there but null is not absent: {"storePage": null} fails with
  // "must be a text".
  bool link(const char* field, std::string& out) {
    if (!root.contains(field) || !problem.empty()) return true;
    const json& value = root.at(field);
    if (!value.is_string()) return fail(field, "must be a text");
    if (!Application::isOpenableUrl(value.get<std::string>())) return fail(field, "must be an http or https address");
    out = value.get<std::string>();
    return true;
  }

  bool links(const char* field, std::vector<std::string>& out) {
    if (!root.contains(field) || !problem.empty()) return true;
    const json& value = root.at(field);
    if (!value.is_array() || value.size() != Settings::kPromotionLinks) {
      return fail(field, fmt::format("must be a list of {} addresses", Settings::kPromotionLinks));
    }
    // Gathered apart, so a bad third address, reported as promotionLinks[2], leaves the list in
    // out as it was.
    std::vector<std::string> read;
    for (std::size_t i = 0; i < value.size(); ++i) {
      const std::string name = fmt::format("{}[{}]", field, i);
      if (!value[i].is_string() || !Application::isOpenableUrl(value[i].get<std::string>())) {
        return fail(name, "must be an http or https address");
      }
      read.push_back(value[i].get<std::string>());
    }
    out = std::move(read);
    return true;
  }

  bool text(const char* field, std::string& out) {
    if (!root.contains(field) || !problem.empty()) return true;
    const json& value = root.at(field);
    if (!value.is_string() || value.get<std::string>().empty()) return fail(field, "must be a non-empty text");
    out = value.get<std::string>();
    return true;
  }

  bool flag(const char* field, bool& out) {
    if (!root.contains(field) || !problem.empty()) return true;
    const json& value = root.at(field);
    if (!value.is_boolean()) return fail(field, "must be true or false");
    out = value.get<bool>();
    return true;
  }

  // Returns false so that a check can report and leave in one statement; merge() looks at problem
  // instead.
  bool fail(const std::string& field, const std::string& reason) {
    problem = field + ": " + reason;
    return false;
  }
};

// Must name the same fields that merge() reads below: one missing here gets a file that uses it
// rejected, one missing there is accepted and has no effect.
const char* const kFields[] = {"storePage",     "developerPage", "privacyPolicy",  "facebookPage",
                               "youtubePage",   "instagramPage", "promotionLinks", "levelSelectionCardLink",
                               "appOpenUnitId", "isTest"};

}  // namespace

Settings Settings::defaults() {
  Settings s;
  s.storePage = "https://shuttle-duty.example/store";
  s.developerPage = "https://shuttle-duty.example/developer";
  s.privacyPolicy = "https://shuttle-duty.example/privacy";
  s.facebookPage = "https://shuttle-duty.example/social/facebook";
  s.youtubePage = "https://shuttle-duty.example/social/youtube";
  s.instagramPage = "https://shuttle-duty.example/social/instagram";
  s.promotionLinks = {"https://shuttle-duty.example/games/1", "https://shuttle-duty.example/games/2",
                      "https://shuttle-duty.example/games/3", "https://shuttle-duty.example/games/4"};
  s.levelSelectionCardLink = "https://shuttle-duty.example/games/featured";
  s.appOpenUnitId = "shuttle-duty/app-open";
  s.isTest = true;
  return s;
}

Settings Settings::merge(const std::string& path, const Settings& base, std::string& error) {
  error.clear();
  constexpr std::size_t kLargest = 256 * 1024;  // a settings file is a few hundred bytes
  std::string content;
  switch (SafeFile::read(path, kLargest, content, error)) {
    case SafeFile::Read::ok: break;
    // Whatever the read reported is wiped, or get() would log a missing file as an error.
    case SafeFile::Read::missing: error.clear(); return base;
    case SafeFile::Read::tooLarge:
    case SafeFile::Read::unreadable: error = path + ": (whole file): " + error; return base;
  }
  // With exceptions off, broken JSON comes back as a discarded value; a valid text such as [1, 2]
  // parses but is no object, so both tests are needed.
  const json root = json::parse(content, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    error = path + ": (whole file): must be a JSON object";
    return base;
  }
  for (const auto& item : root.items()) {
    if (std::find(std::begin(kFields), std::end(kFields), item.key()) == std::end(kFields)) {
      error = path + ": " + item.key() + ": unknown field";
      return base;
    }
  }
  Settings s = base;
  // The reader only refers to root, which must outlive it. The order of the calls, not of the
  // file, decides which of two bad fields is named.
  Reader r{root, {}};
  r.link("storePage", s.storePage);
  r.link("developerPage", s.developerPage);
  r.link("privacyPolicy", s.privacyPolicy);
  r.link("facebookPage", s.facebookPage);
  r.link("youtubePage", s.youtubePage);
  r.link("instagramPage", s.instagramPage);
  r.links("promotionLinks", s.promotionLinks);
  r.link("levelSelectionCardLink", s.levelSelectionCardLink);
  r.text("appOpenUnitId", s.appOpenUnitId);
  r.flag("isTest", s.isTest);
  if (!r.problem.empty()) {
    error = path + ": " + r.problem;
    return base;
  }
  return s;
}

std::string Settings::userFile() { return (UserDirectories::config() / "settings.json").string(); }

static std::mutex& guard() {
  static std::mutex m;
  return m;
}

const Settings& Settings::get() {
  // Held through the file reading as well, so a second thread waits for the finished settings
  // instead of reading the files again.
  std::lock_guard lock(guard());
  auto& settings = loaded();
  if (!settings) {
    Settings s = defaults();
    for (const std::string& path : {Application::dataDirectory() + "/settings.json", userFile()}) {
      std::string error;
      s = merge(path, s, error);
      if (!error.empty()) Log::error("Settings file not used: " + error);
    }
    settings = std::make_unique<Settings>(std::move(s));
  }
  return *settings;
}

void Settings::reset() {
  std::lock_guard lock(guard());
  // Destroys the object, so references that get() gave out before must not be used afterwards.
  loaded().reset();
}

}  // namespace platform
