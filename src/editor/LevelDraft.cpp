/*
 * Turns the words of an edit into JSON and applies them to a level's text. Each edit goes through
 * change(), which parses the current text, builds the value with valueOf(), alters the parsed copy
 * and, when nothing refuses it, stores the new text as the next state. undo() and redo() only move
 * the position in that list of states. problems() gives the current text to the level loader and,
 * if it loads, to the level check.
 */
#include "editor/LevelDraft.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "levels/LevelCheck.h"
#include "levels/LevelLibrary.h"
#include "levels/LevelSource.h"

using json = nlohmann::ordered_json;

namespace {
enum Kind { kAdd, kInsert, kMove, kRemove, kSet };

// The name messages give the draft; taken off the front of the loader's.
constexpr const char* kDraftName = "level";

// Tries a whole number first, so 450 stays an integer in the file and 1.5 falls through to the
// real. The word must be used up to its end: 12m is no number. A whole number too large for long
// long is kept as a real; inf and nan are refused, since JSON cannot write them.
bool numberWord(const std::string& word, json& out) {
  long long whole = 0;
  const char* end = word.data() + word.size();
  if (auto [at, error] = std::from_chars(word.data(), end, whole); error == std::errc() && at == end) {
    out = whole;
    return true;
  }
  double real = 0.0;
  if (auto [at, error] = std::from_chars(word.data(), end, real); error == std::errc() && at == end) {
    if (!std::isfinite(real)) return false;
    out = real;
    return true;
  }
  return false;
}

// "18,22" → [18, 22]; "1,2;3,4" → [[1, 2], [3, 4]]; "12" → 12; else a text.
json valueWord(const std::string& word) {
  // Empty parts are kept: 1,,2 gives three parts, and as the empty one is no number the whole word
  // stays a text.
  const auto split = [](const std::string& text, char by) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at = text.find(by); at != std::string::npos; at = text.find(by, from)) {
      parts.push_back(text.substr(from, at - from));
      from = at + 1;
    }
    parts.push_back(text.substr(from));
    return parts;
  };
  const auto numbers = [&split](const std::string& text, json& out) {
    out = json::array();
    for (const std::string& part : split(text, ',')) {
      json n;
      if (!numberWord(part, n)) return false;
      out.push_back(n);
    }
    return true;
  };
  json out;
  if (word.find(';') != std::string::npos) {
    json points = json::array();
    for (const std::string& point : split(word, ';')) {
      // One bad point turns the whole word into a text, so a list is not left half read.
      if (!numbers(point, out)) return word;
      points.push_back(out);
    }
    return points;
  }
  if (word.find(',') != std::string::npos) return numbers(word, out) ? out : json(word);
  return numberWord(word, out) ? out : json(word);
}

// The words of an edit as one JSON value, or why they make none.
bool valueOf(const std::vector<std::string>& words, json& out, std::string& error) {
  if (words.empty()) {
    error = "give a value";
    return false;
  }
  // The first word decides: with an = in it, each word must be key=value. Only the first = of a
  // word splits it, and a key given twice keeps its last value.
  const bool object = words.front().find('=') != std::string::npos;
  if (object) {
    out = json::object();
    for (const std::string& w : words) {
      const std::size_t equals = w.find('=');
      if (equals == std::string::npos || equals == 0) {
        error = fmt::format("\"{}\" is not key=value", w);
        return false;
      }
      out[w.substr(0, equals)] = valueWord(w.substr(equals + 1));
    }
    return true;
  }
  if (words.size() == 1) {
    out = valueWord(words.front());
    return true;
  }
  // Several words must each be a plain number: -200 -300 30 gives [-200, -300, 30], while 1,2 3,4
  // is refused.
  out = json::array();
  for (const std::string& w : words) {
    json n;
    if (!numberWord(w, n)) {
      error = fmt::format("\"{}\" is not a number", w);
      return false;
    }
    out.push_back(n);
  }
  return true;
}

// "theme.time" → "/theme/time"; "roadActors.0.loop" → "/roadActors/0/loop".
json::json_pointer pointerTo(const std::string& field) {
  std::string pointer;
  std::size_t from = 0;
  while (from <= field.size()) {
    // The last key has no dot after it, so npos is cut to the field's length; from then passes the
    // end and the loop stops.
    const std::size_t dot = std::min(field.find('.', from), field.size());
    std::string key = field.substr(from, dot - from);
    // Keys are escaped as JSON pointers escape them.
    for (std::size_t i = 0; i < key.size(); ++i) {
      // i++ steps onto the second character of the escape, so the ~ just written is not escaped
      // again.
      if (key[i] == '~') key.replace(i++, 1, "~0");
      if (key[i] == '/') key.replace(i++, 1, "~1");
    }
    pointer += "/" + key;
    from = dot + 1;
  }
  return json::json_pointer(pointer);
}
}  // namespace

LevelDraft LevelDraft::fresh(int mode) {
  json level;
  level["mode"] = LevelSource::modeName(mode);
  level["name"] = "New level";
  level["district"] = LevelSource::districts(mode).front();
  level["theme"] = {{"time", "noon"}, {"weather", "clear"}};
  level["route"] = json::array();
  level["bays"] = json::array();
  if (mode != 1) level["passengers"] = json::array();
  // Written as change() writes it, with the same indent and closing newline, so a first edit does
  // not reformat the text.
  return LevelDraft(level.dump(2) + "\n", mode);
}

// A mode other than 1 counts as 0. The list starts with one state and change() never empties it,
// which text() relies on.
LevelDraft::LevelDraft(std::string text, int mode) : mode_(mode == 1 ? 1 : 0), states_{std::move(text)} {}

std::string LevelDraft::add(const std::string& field, const std::vector<std::string>& value) {
  return change(field, 0, value, kAdd);
}
std::string LevelDraft::insert(const std::string& field, std::size_t index, const std::vector<std::string>& value) {
  return change(field, index, value, kInsert);
}
std::string LevelDraft::move(const std::string& field, std::size_t index, const std::vector<std::string>& value) {
  return change(field, index, value, kMove);
}
std::string LevelDraft::remove(const std::string& field, std::size_t index) {
  return change(field, index, {}, kRemove);
}
std::string LevelDraft::set(const std::string& field, const std::vector<std::string>& value) {
  return change(field, 0, value, kSet);
}

std::string LevelDraft::change(const std::string& field, std::size_t index, const std::vector<std::string>& words,
                               int kind) {
  // With exceptions off, broken JSON comes back as a discarded value, which is no object.
  json document = json::parse(text(), nullptr, false);
  if (!document.is_object()) return "the level is not a JSON object: open or start another";
  if (field.empty()) return "name a field";
  const json::json_pointer at = pointerTo(field);
  json value;
  std::string error;
  try {
    // Looked up before the value is built: in a field that holds a text, 12 stays the text "12",
    // and = or commas mean nothing special.
    const bool text = kind == kSet && document.contains(at) && document[at].is_string();
    if (text && !words.empty()) {
      std::string joined;
      for (const std::string& w : words) joined += (joined.empty() ? "" : " ") + w;
      value = joined;
    } else if (kind != kRemove && !valueOf(words, value, error)) {
      return field + ": " + error;
    }
    if (kind == kSet) {
      document[at] = value;
    } else {
      // add and insert may start a list the level lacks. For move and remove the new list is
      // empty, so they are refused below, and it is dropped with the parsed copy.
      if (!document.contains(at)) document[at] = json::array();
      json& list = document[at];
      if (!list.is_array()) return field + ": is not a list";
      const std::size_t size = list.size();
      // With three entries, insert takes 0 to 3, where 3 is the end, while move and remove take 0
      // to 2. An empty list lets insert in at 0 only.
      const std::size_t most = kind == kInsert ? size : size == 0 ? 0 : size - 1;
      if (kind != kAdd && (index > most || (kind != kInsert && size == 0))) {
        return fmt::format("{}: has no entry {} (it has {})", field, index, size);
      }
      // add passes index 0, so this is valid even in an empty list; it is not used after
      // push_back, which may invalidate it.
      const auto where = list.begin() + static_cast<std::ptrdiff_t>(index);
      if (kind == kAdd) list.push_back(value);
      if (kind == kInsert) list.insert(where, value);
      if (kind == kMove) *where = value;
      if (kind == kRemove) list.erase(where);
    }
  } catch (const json::exception&) {
    // A path through something that is no object or list, or a list index that is no number.
    return field + ": no such place in the level";
  }
  // An edit after an undo drops the states that could be redone: with five states and at_ at 2,
  // three stay and the new one becomes number 3.
  states_.resize(at_ + 1);
  states_.push_back(document.dump(2) + "\n");
  ++at_;
  return "";
}

bool LevelDraft::undo() {
  if (at_ == 0) return false;
  --at_;
  return true;
}

bool LevelDraft::redo() {
  if (at_ + 1 >= states_.size()) return false;
  ++at_;
  return true;
}

std::vector<std::string> LevelDraft::problems(glm::vec3 largestBus) const {
  const Level level = LevelLibrary::parse(text(), kDraftName, mode_);
  // A level that does not load gives the loader's message alone; the level check needs a level
  // that was read.
  if (!level.ok()) {
    const std::string prefix = std::string(kDraftName) + ": ";
    return {level.error.rfind(prefix, 0) == 0 ? level.error.substr(prefix.size()) : level.error};
  }
  return LevelCheck::problems(level, largestBus);
}
