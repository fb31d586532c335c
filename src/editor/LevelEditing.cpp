/*
 * Holds the one draft being edited and carries out edits given as words. run() checks the number
 * of words, then passes the edit to the draft or to save() and play(), and hands back their
 * message, empty on success. Everything but "new" needs a draft, which start() puts in place.
 */
#include "editor/LevelEditing.h"

#include <fmt/format.h>

#include <charconv>

#include "gameplay/CustomLevel.h"
#include "platform/core/Engine.h"
#include "platform/core/SafeFile.h"

namespace {
struct State {
  std::optional<LevelDraft> draft;
  glm::vec3 largestBus{2.5f, 3.2f, 12.0f};
};
// Made on first use and kept for the rest of the run, so each caller meets the same draft and bus
// size.
State& state() {
  static State s;
  return s;
}

// The whole word must be digits: 1x, -1, an empty word and a number too large for size_t are
// refused.
bool index(const std::string& word, std::size_t& out) {
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), out);
  return error == std::errc() && end == word.data() + word.size();
}

// A level's name on disk: letters, digits, spaces, - and _, so it can name
// nothing outside the levels folder.
bool fileName(const std::string& name) {
  // A name of 64 characters passes, one of 65 does not. A dot is refused below, so save() adds the
  // only extension.
  if (name.empty() || name.size() > 64 || name.front() == ' ') return false;
  for (const char c : name) {
    const bool fine =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == ' ';
    if (!fine) return false;
  }
  return true;
}
}  // namespace

void LevelEditing::setLargestBus(glm::vec3 size) { state().largestBus = size; }

// Points into the shared state, which keeps ownership; null until a draft is started.
LevelDraft* LevelEditing::draft() { return state().draft ? &*state().draft : nullptr; }
// Replaces the draft together with its history, so undo cannot reach back into the one before.
void LevelEditing::start(LevelDraft draft) { state().draft = std::move(draft); }

std::vector<std::string> LevelEditing::problems() {
  const LevelDraft* d = draft();
  return d ? d->problems(state().largestBus) : std::vector<std::string>{"no level is being edited: edit new city"};
}

std::string LevelEditing::run(const std::vector<std::string>& words) {
  if (words.empty()) return "say what to do";
  const std::string& what = words[0];
  const std::vector<std::string> args(words.begin() + 1, words.end());
  // Counts the words after the command itself and gives an empty text when the number fits.
  const auto takes = [&](std::size_t least, std::size_t most, const char* usage) {
    return args.size() < least || args.size() > most ? fmt::format("{}: takes {}", what, usage) : std::string();
  };
  // Handled before the draft is looked up, as it is the command that makes one.
  if (what == "new") {
    if (args.size() != 1 || (args[0] != "city" && args[0] != "offroad")) return "new: takes city or offroad";
    start(LevelDraft::fresh(args[0] == "offroad" ? 1 : 0));
    return "";
  }
  LevelDraft* d = draft();
  if (!d) return what + ": no level is being edited: start one with edit new city";
  // The largest size_t, so the upper limit never refuses.
  constexpr std::size_t kAny = static_cast<std::size_t>(-1);
  std::size_t at = 0;
  if (what == "add") {
    if (auto usage = takes(2, kAny, "FIELD VALUE…"); !usage.empty()) return usage;
    return d->add(args[0], {args.begin() + 1, args.end()});
  }
  if (what == "insert" || what == "move" || what == "remove") {
    // remove takes exactly a field and an index; insert and move need at least one word of value
    // as well.
    const bool remove = what == "remove";
    if (auto usage = takes(remove ? 2 : 3, remove ? 2 : kAny, remove ? "FIELD INDEX" : "FIELD INDEX VALUE…");
        !usage.empty()) {
      return usage;
    }
    if (!index(args[1], at))
      return fmt::format("{}: the index must be a whole number 0 or more, found {}", what, args[1]);
    // The count checked above keeps begin() + 2 within args; for remove this list is empty.
    const std::vector<std::string> value(args.begin() + 2, args.end());
    return remove             ? d->remove(args[0], at)
           : what == "insert" ? d->insert(args[0], at, value)
                              : d->move(args[0], at, value);
  }
  if (what == "set") {
    if (auto usage = takes(2, kAny, "FIELD VALUE…"); !usage.empty()) return usage;
    return d->set(args[0], {args.begin() + 1, args.end()});
  }
  if (what == "undo" || what == "redo") {
    if (auto usage = takes(0, 0, "nothing"); !usage.empty()) return usage;
    const bool done = what == "undo" ? d->undo() : d->redo();
    return done ? "" : fmt::format("{}: nothing to {}", what, what);
  }
  if (what == "save") {
    if (auto usage = takes(1, 1, "NAME"); !usage.empty()) return usage;
    return save(args[0]);
  }
  if (what == "play") {
    if (auto usage = takes(0, 0, "nothing"); !usage.empty()) return usage;
    return play();
  }
  return fmt::format("{}: not an edit", what);
}

// Writes the text as it stands without asking problems(), so an unfinished level can be kept. The
// name is checked before it becomes part of a path.
std::string LevelEditing::save(const std::string& name) {
  const LevelDraft* d = draft();
  if (!d) return "save: no level is being edited";
  if (!fileName(name))
    return fmt::format("save: \"{}\" is no name for a level: letters, digits, spaces, - and _", name);
  const std::filesystem::path folder = CustomLevel::folder();
  if (folder.empty()) return "save: there is no progress folder to keep levels in";
  const std::filesystem::path file = folder / (name + ".json");
  std::string error;
  if (!platform::SafeFile::replace(file, d->text(), error))
    return fmt::format("save: cannot write {}: {}", file.string(), error);
  return "";
}

std::string LevelEditing::play() {
  const LevelDraft* d = draft();
  if (!d) return "play: no level is being edited";
  std::string error;
  // The text is read again as a level of the draft's mode; a level that cannot be made stops here
  // with its reason, before any scene is loaded.
  std::optional<CustomLevel> level = CustomLevel::of(d->text(), "level", d->mode(), error);
  if (!level) return "play: " + error;
  // The level is handed over before its scene is asked for, so it is in place when the scene
  // loads.
  CustomLevel::play(std::move(*level));
  platform::Engine::get().loadScene("GamePlay 2");
  return "";
}
