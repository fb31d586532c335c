/*
 * Defines the scenario commands in one table, and derives the argument check, the usage lines and
 * the README rows from it. A script's words are first matched with find() and convert(), which
 * need no running game; later each entry's run acts on the input, the engine or the preference
 * store through the runner. Runs share the runner's wait state: one that must let time pass
 * records what it waits for there and returns false. A failed expectation is noted and the script
 * goes on, while a script error stops the command.
 */
#include "platform/app/ScriptLanguage.h"

#include <fmt/format.h>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <map>

#include "platform/app/EventLog.h"
#include "platform/app/ScriptRunner.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/InputBindings.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Text.h"

namespace platform {
namespace {
constexpr double kDefaultWaitTimeout = 60.0;
// 24 × 60 × 60 seconds, the upper limit of each argument made with seconds(), so it bounds `wait`,
// the timeout of `wait-until` and the hold times alike.
constexpr double kLongestWait = 86400.0;
constexpr double kDefaultHold = 0.1;  // a day of game time: longer is a typing slip

using Kind = ScriptArg::Kind;

ScriptArg text(const char* placeholder) { return {Kind::Text, placeholder, 0.0, 0.0, {}}; }
// The default range is that of int, which is what makes the cast in ScriptCommand::integer()
// valid. A wider range given here would break that.
ScriptArg integer(const char* placeholder, double least = INT_MIN, double most = INT_MAX) {
  return {Kind::Integer, placeholder, least, most, {}};
}
ScriptArg number(const char* placeholder, double least, double most) {
  return {Kind::Number, placeholder, least, most, {}};
}
ScriptArg seconds(const char* placeholder) { return number(placeholder, 0.0, kLongestWait); }
ScriptArg axis(const char* placeholder) { return number(placeholder, -1.0, 1.0); }
// With the placeholder left empty, usage() lists the words themselves, as in `autopilot on|off`;
// with one it shows the placeholder, as OP does in `expect-int KEY OP N`.
ScriptArg choice(std::vector<std::string> words, const char* placeholder = "") {
  return {Kind::Choice, placeholder, 0.0, 0.0, std::move(words)};
}
// `spell` returns the name as the input code wants it, or an empty string for an unknown one;
// `example` appears only in the error message.
ScriptArg name(const char* placeholder, std::string (*spell)(const std::string&), const char* example) {
  ScriptArg arg{Kind::Name, placeholder, 0.0, 0.0, {}};
  arg.spell = spell;
  arg.example = example;
  return arg;
}
ScriptArg optional(ScriptArg arg) {
  arg.optional = true;
  return arg;
}
// Has to be the last argument, since the parser looks for `rest` only there. It is optional too,
// so it matches zero or more words.
ScriptArg rest(ScriptArg arg) {
  arg.optional = true;
  arg.rest = true;
  return arg;
}

// SDL's axis names, and the trigger names the other way round as people say them.
const std::map<std::string, GamepadAxis>& axes() {
  static const std::map<std::string, GamepadAxis> table = {{"leftx", GamepadAxis::LeftX},
                                                           {"lefty", GamepadAxis::LeftY},
                                                           {"rightx", GamepadAxis::RightX},
                                                           {"righty", GamepadAxis::RightY},
                                                           {"lefttrigger", GamepadAxis::TriggerLeft},
                                                           {"righttrigger", GamepadAxis::TriggerRight},
                                                           {"triggerleft", GamepadAxis::TriggerLeft},
                                                           {"triggerright", GamepadAxis::TriggerRight}};
  return table;
}

// Axis names have a single accepted spelling, so this only tests membership. A name that passes is
// certain to be found by the axes().at() call in `pad-axis`.
std::string axisSpelling(const std::string& name) { return axes().contains(name) ? name : ""; }

// For commands whose second argument is the optional hold time, as in `key` and `pad`. The size
// has to be tested first, because number(1) throws when the argument was left out.
double holdSeconds(const ScriptCommand& c) { return c.args.size() > 1 ? c.number(1) : kDefaultHold; }

bool compare(double a, const std::string& op, double b) {
  if (op == "==") return a == b;
  if (op == "!=") return a != b;
  if (op == "<") return a < b;
  if (op == "<=") return a <= b;
  if (op == ">") return a > b;
  // Only >= is left here, as the choice list of `expect-int` admits no operators but the six. An
  // operator added to that list needs its own line above, or it would silently act as >=.
  return a >= b;
}

std::string joined(const std::vector<std::string>& words, const char* between) {
  std::string all;
  for (const std::string& w : words) all += (all.empty() ? "" : between) + w;
  return all;
}
}  // namespace

// The scenario language. To add a command, add one entry here: its name; its
// arguments, made with text(), integer() or number() (with the range the run
// can use), seconds(), axis() or choice(), optional(...) ones last; one line
// of help; and its run, which reads numbers already converted (c.integer(i),
// c.number(i)). The check, the runner and the README's list all follow:
// ScriptLanguage_test prints the README rows to paste. A run returns true to
// go straight on, or false after setting a wait (r.waitFrames) or reporting
// a broken script (r.scriptError).
const std::vector<ScriptCommandEntry>& ScriptLanguage::commands() {
  // Built once, on the first call, and never changed afterwards, so the pointers that find() hands
  // out stay valid for the rest of the program.
  static const std::vector<ScriptCommandEntry> table = {
      {"prefs-int",
       {text("KEY"), integer("N")},
       "write an integer to the progress store",
       [](ScriptRunner&, const ScriptCommand& c) {
         PreferenceStore::setInt(c.args[0], c.integer(1));
         return true;
       }},
      {"prefs-string",
       {text("KEY"), text("TEXT")},
       "write a text to the progress store",
       [](ScriptRunner&, const ScriptCommand& c) {
         PreferenceStore::setString(c.args[0], c.args[1]);
         return true;
       }},
      {"load",
       {text("SCENE")},
       "switch scenes",
       [](ScriptRunner& r, const ScriptCommand& c) {
         // The parser takes any text as a scene name; whether the scene exists can only be asked
         // of the running engine, so this error comes during the run.
         if (!Engine::get().hasScene(c.args[0])) {
           r.scriptError(c, "no scene is named '" + c.args[0] + "'");
           return false;
         }
         Engine::get().loadScene(c.args[0]);
         return r.waitFrames(1);
       }},
      {"frames",
       {integer("N", 0)},
       "let N frames pass",
       [](ScriptRunner& r, const ScriptCommand& c) { return c.integer(0) == 0 || r.waitFrames(c.integer(0)); }},
      {"wait",
       {seconds("SECONDS")},
       "let SECONDS of game time pass, whatever the time scale",
       [](ScriptRunner& r, const ScriptCommand& c) {
         r.wait_ = ScriptRunner::Wait::Seconds;
         // The deadline is a point on the unscaled clock: `wait 2` begun at 10.0 is over at 12.0,
         // even if the time scale is 0 meanwhile.
         r.until_ = Time::unscaledTime() + c.number(0);
         return false;
       }},
      {"wait-until",
       {text("NAME"), choice({"active", "inactive"}), optional(seconds("TIMEOUT"))},
       "wait (default 60 s, up to a day) for an object to show or hide",
       [](ScriptRunner& r, const ScriptCommand& c) {
         r.wait_ = ScriptRunner::Wait::Object;
         r.waitName_ = c.args[0];
         // Clears what an earlier wait may have left behind, so this one starts its search afresh.
         r.waitFoundIn_.reset();
         r.waitActive_ = c.args[1] == "active";
         r.until_ = Time::unscaledTime() + (c.args.size() > 2 ? c.number(2) : kDefaultWaitTimeout);
         // Keeps the command's address, not a copy, so the parsed script must stay in place while
         // the wait lasts.
         r.waitCommand_ = &c;
         // Comes last because waiting() takes no arguments and judges by the fields just set. If
         // the object is already in the wanted state, the script goes on without losing a frame.
         return !r.waiting();
       }},
      {"tap",
       {text("NAME")},
       "a finger taps a button, through the same path a player's takes",
       [](ScriptRunner& r, const ScriptCommand& c) {
         glm::vec2 at;
         // pointAt() can fail in two ways: with the script broken this returns false and stops,
         // otherwise it returns true and the next command runs without a tap.
         if (!r.pointAt(c, c.args[0], at)) return !r.broken_;
         Input::pointerDown(ScriptRunner::kTapPointer, at);
         // Only the press is sent here. The position is stored and the wait set to Release, so
         // that the lift happens later, at the same point.
         r.releaseAt_ = at;
         r.wait_ = ScriptRunner::Wait::Release;
         return false;
       }},
      {"press",
       {text("NAME")},
       "a finger goes down on a button and stays",
       [](ScriptRunner& r, const ScriptCommand& c) {
         glm::vec2 at;
         if (!r.pointAt(c, c.args[0], at)) return !r.broken_;
         // The pointer number is stored before the next line increments it, so both use the same
         // one. A fresh number for each press lets several fingers be down at once.
         r.held_[c.args[0]] = {r.nextPointer_, at};
         Input::pointerDown(r.nextPointer_++, at);
         return r.waitFrames(1);
       }},
      {"release",
       {text("NAME")},
       "the finger pressed on NAME lifts",
       [](ScriptRunner& r, const ScriptCommand& c) {
         auto it = r.held_.find(c.args[0]);
         if (it == r.held_.end()) {
           r.scriptError(c, c.args[0] + " was not pressed");
           return false;
         }
         // Lifts the same pointer at the point where it went down, not where the button is now, in
         // case it has moved.
         Input::pointerUp(it->second.first, it->second.second);
         r.held_.erase(it);
         return r.waitFrames(1);
       }},
      {"key",
       {name("NAME", InputBindings::keyName, "Return"), optional(seconds("SECONDS"))},
       "hold a key (SDL's name: `Escape`, `Return`, `Up`, `H`) for SECONDS (0.1) and let go, as the keyboard would; "
       "0 is a tap: down and up within one frame",
       [](ScriptRunner& r, const ScriptCommand& c) {
         // The parser only checked the name and left the argument as typed, so it is spelled again
         // here to get the form Input is given.
         const std::string key = InputBindings::keyName(c.args[0]);
         Input::setKey(key, true);
         // The key is captured by value because the release may run after this function has
         // returned and its local string is gone.
         return r.holdFor(holdSeconds(c), [key] { Input::setKey(key, false); });
       }},
      {"pad",
       {name("BUTTON", InputBindings::buttonName, "start"), optional(seconds("SECONDS"))},
       "hold a gamepad button (SDL's name: `a`, `b`, `start`, `dpup`) for SECONDS (0.1) and let go; 0 is a tap: "
       "down and up within one frame",
       [](ScriptRunner& r, const ScriptCommand& c) {
         const std::string button = InputBindings::buttonName(c.args[0]);
         Input::setButton(button, true);
         return r.holdFor(holdSeconds(c), [button] { Input::setButton(button, false); });
       }},
      {"drop",
       {text("FILE")},
       "a file is dropped on the window (a replay plays)",
       [](ScriptRunner& r, const ScriptCommand& c) {
         Input::fileDropped(c.args[0]);
         return r.waitFrames(1);
       }},
      {"pad-axis",
       {name("AXIS", axisSpelling, "lefty"), axis("VALUE")},
       "hold a gamepad axis (`leftx`, `lefty`, `rightx`, `righty`, `triggerleft`, `triggerright`) at VALUE until "
       "changed",
       [](ScriptRunner&, const ScriptCommand& c) {
         // Returns without waiting, so consecutive commands such as `pad-axis leftx 1` and
         // `pad-axis lefty 1` can take effect together; add `frames` or `wait` to let the game see
         // a value.
         Input::setAxis(axes().at(c.args[0]), static_cast<float>(c.number(1)));
         return true;
       }},
      {"stick",
       {axis("X"), axis("Y")},
       "hold the on-foot stick (each -1 to 1)",
       [](ScriptRunner&, const ScriptCommand& c) {
         ScriptedInput::setStick(static_cast<float>(c.number(0)), static_cast<float>(c.number(1)));
         return true;
       }},
      {"drive",
       {axis("THROTTLE"), axis("STEER"), optional(axis("BRAKE"))},
       "hold the pedals and steering (each -1 to 1)",
       [](ScriptRunner&, const ScriptCommand& c) {
         // A brake left out is sent as 0, not kept: `drive 1 0` after `drive 0 0 1` lets the brake
         // go.
         ScriptedInput::setDrive(static_cast<float>(c.number(0)), static_cast<float>(c.number(1)),
                                 c.args.size() > 2 ? static_cast<float>(c.number(2)) : 0.0f);
         return true;
       }},
      {"autopilot",
       {choice({"on", "off"})},
       "hand the game to the autopilot, or take it back",
       [](ScriptRunner& r, const ScriptCommand& c) {
         if (!r.autopilot_) {
           r.scriptError(c, "this build has no autopilot");
           return false;
         }
         r.autopilot_(c.args[0] == "on");
         return true;
       }},
      {"edit",
       {choice({"new", "add", "insert", "move", "remove", "set", "undo", "redo", "save", "play"}, "WHAT"),
        rest(text("ARG"))},
       "edit the level being made, as the editor's tools do: `edit new city\\|offroad`, `edit add FIELD VALUE…`, "
       "`edit insert FIELD INDEX VALUE…`, `edit move FIELD INDEX VALUE…`, `edit remove FIELD INDEX`, `edit set FIELD "
       "VALUE…`, `edit undo`, `edit redo`, `edit save NAME` (into levels/ beside the progress store), `edit play` "
       "(play-test it). FIELD as in the level file, dotted into objects (`theme.time`); VALUE the numbers of a "
       "list entry (`edit add route -200 -300 30`) or `key=value` words (`edit add water at=67 side=-19.5 "
       "size=18,22`)",
       [](ScriptRunner& r, const ScriptCommand& c) {
         if (!r.editing_.edit) {
           r.scriptError(c, "this build has no level editor");
           return false;
         }
         // The parser checks only the first word; fields, indexes and values are judged by the
         // editor when the command runs. It answers with the reason for a refusal, or an empty
         // string once the edit is done.
         if (const std::string why = r.editing_.edit(c.args); !why.empty()) {
           r.scriptError(c, why);
           return false;
         }
         return c.args[0] == "play" ? r.waitFrames(1) : true;
       }},
      {"expect-level-problems",
       {integer("N", 0)},
       "check how many problems the checker finds in the level being edited",
       [](ScriptRunner& r, const ScriptCommand& c) {
         if (!r.editing_.problems) {
           r.scriptError(c, "this build has no level editor");
           return false;
         }
         const std::vector<std::string> found = r.editing_.problems();
         if (static_cast<int>(found.size()) != c.integer(0)) {
           // A wrong count is a failed check, not a script error, so the run still returns true
           // and later checks are made too. With two problems found where none was expected, the
           // message reads "expected 0, found 2: first; second".
           r.fail(c, fmt::format("expected {}, found {}{}{}", c.integer(0), found.size(), found.empty() ? "" : ": ",
                                 joined(found, "; ")));
         }
         return true;
       }},
      {"expect-active",
       {text("NAME"), choice({"true", "false"})},
       "check that an object is shown or hidden",
       [](ScriptRunner& r, const ScriptCommand& c) {
         SceneObject* o = r.resolve(c, c.args[0]);
         // No object means there is nothing to check, so the command stops here instead of
         // counting as a failed comparison.
         if (!o) return false;
         const bool want = c.args[1] == "true";
         if (o->activeInHierarchy() != want) r.fail(c, c.args[0] + (want ? " is not active" : " is active"));
         return true;
       }},
      {"expect-int",
       {text("KEY"), choice({"==", "!=", "<", "<=", ">", ">="}, "OP"), integer("N")},
       "check a stored integer (OP: `== != < <= > >=`; a missing key reads 0)",
       [](ScriptRunner& r, const ScriptCommand& c) {
         const int got = PreferenceStore::getInt(c.args[0], 0);
         if (!compare(got, c.args[1], c.integer(2))) {
           // Prints the expected number as it was typed: with 7 stored under coins, `expect-int
           // coins >= 10` reports "coins is 7, expected >= 10".
           r.fail(c, c.args[0] + " is " + std::to_string(got) + ", expected " + c.args[1] + " " + c.args[2]);
         }
         return true;
       }},
      {"expect-string",
       {text("KEY"), text("TEXT")},
       "check a stored text (a missing key reads \"\")",
       [](ScriptRunner& r, const ScriptCommand& c) {
         const std::string got = PreferenceStore::getString(c.args[0], "");
         if (got != c.args[1]) r.fail(c, c.args[0] + " is \"" + got + "\", expected \"" + c.args[1] + "\"");
         return true;
       }},
      {"expect-text",
       {text("NAME"), text("TEXT")},
       "check what a label shows",
       [](ScriptRunner& r, const ScriptCommand& c) {
         SceneObject* o = r.resolve(c, c.args[0]);
         if (!o) return false;
         auto* label = o->get<Text>();
         if (!label) {
           // An object without a text could never meet the expectation, so the script itself is
           // treated as wrong; only a differing text is a failed check.
           r.scriptError(c, "'" + c.args[0] + "' has no text");
           return false;
         }
         if (label->text != c.args[1]) {
           r.fail(c, c.args[0] + " shows \"" + label->text + "\", expected \"" + c.args[1] + "\"");
         }
         return true;
       }},
      {"expect-log",
       {text("TEXT")},
       "check that the line was logged since the start",
       [](ScriptRunner& r, const ScriptCommand& c) {
         if (!r.log_.logged(c.args[0])) r.fail(c, "\"" + c.args[0] + "\" was not logged");
         return true;
       }},
      {"expect-log-count",
       {text("TEXT"), integer("N", 0)},
       "check that the line was logged exactly N times",
       [](ScriptRunner& r, const ScriptCommand& c) {
         const long got = r.log_.count(c.args[0]);
         if (got != c.integer(1)) {
           r.fail(c, "\"" + c.args[0] + "\" was logged " + std::to_string(got) + " times, expected " + c.args[1]);
         }
         return true;
       }},
      {"expect-focus",
       {text("NAME")},
       "check which button has the keyboard and gamepad focus (NAME or a path)",
       [](ScriptRunner& r, const ScriptCommand& c) {
         SceneObject* o = r.resolve(c, c.args[0]);
         if (!o) return false;
         const Button* focused = Engine::get().service<FocusNavigator>().focused();
         // Compares the objects themselves, not their names, so another button of the same name
         // does not pass. With no focus at all the check fails, and the message says "nothing".
         if (!focused || &focused->object() != o) {
           r.fail(c, "the focus is on " + (focused ? focused->object().path() : std::string("nothing")) +
                         ", expected " + c.args[0]);
         }
         return true;
       }},
      {"expect-scene",
       {text("NAME")},
       "check the scene on show",
       [](ScriptRunner& r, const ScriptCommand& c) {
         const std::string& now = Engine::get().activeScene().name();
         if (now != c.args[0]) r.fail(c, "the scene is \"" + now + "\", expected \"" + c.args[0] + "\"");
         return true;
       }},
      {"expect-timescale",
       {number("X", -DBL_MAX, DBL_MAX)},
       "check the time scale",
       [](ScriptRunner& r, const ScriptCommand& c) {
         // Compares with a small tolerance because decimals such as 0.1 have no exact binary form.
         if (std::abs(Time::scale() - c.number(0)) > 1e-7) {
           r.fail(c, "the time scale is " + std::to_string(Time::scale()) + ", expected " + c.args[0]);
         }
         return true;
       }},
      {"print-prefs",
       {},
       "print every stored key",
       [](ScriptRunner& r, const ScriptCommand&) {
         r.log_.print("prefs", r.prefsJson());
         return true;
       }},
  };
  return table;
}

const ScriptCommandEntry* ScriptLanguage::find(const std::string& name) {
  for (const ScriptCommandEntry& entry : commands()) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

// Returns an empty string when the text is accepted, otherwise the reason, to which the parser
// adds file, line and command. `number` is set to 0 first and changed only by an accepted numeric
// argument.
std::string ScriptLanguage::convert(const ScriptArg& arg, const std::string& text, double& number) {
  number = 0.0;
  const std::string quoted = "'" + text + "'";
  // A leading + reads as the number it signs.
  const char* begin = text.c_str() + (text.size() > 1 && text[0] == '+' && text[1] != '-' ? 1 : 0);
  const char* end = text.c_str() + text.size();
  switch (arg.kind) {
    case Kind::Text: return "";
    case Kind::Name:
      return arg.spell(text).empty() ? quoted + " is not a name SDL knows here (such as " + arg.example + ")" : "";
    case Kind::Choice: {
      for (const std::string& word : arg.choices) {
        if (text == word) return "";
      }
      const std::string expected =
          arg.choices.size() == 2 ? arg.choices[0] + " or " + arg.choices[1] : "one of " + joined(arg.choices, " ");
      return "expected " + expected + ", got " + quoted;
    }
    case Kind::Integer: {
      long long whole = 0;
      const auto [stop, ec] = std::from_chars(begin, end, whole);
      // Requiring the parse to reach the end refuses trailing characters: 5.0 stops at the point
      // and 12x at the x.
      if (ec == std::errc::invalid_argument || stop != end || begin == end) return quoted + " is not a whole number";
      // On overflow from_chars leaves `whole` at 0, which could pass the range test, so the error
      // code has to be checked as well.
      if (ec == std::errc::result_out_of_range || whole < arg.least || whole > arg.most) {
        return fmt::format("{} is outside {} to {}", quoted, arg.least, arg.most);
      }
      number = static_cast<double>(whole);
      return "";
    }
    case Kind::Number: {
      double value = 0.0;
      const auto [stop, ec] = std::from_chars(begin, end, value, std::chars_format::general);
      if (ec == std::errc::invalid_argument || stop != end || begin == end) return quoted + " is not a number";
      if (ec == std::errc::result_out_of_range) return quoted + " is too large or too small for a number";
      // from_chars also reads nan and inf. This test must stay, since a NaN compares false with
      // both limits and would pass the range test below.
      if (!std::isfinite(value)) return quoted + " is not a finite number";
      if (value < arg.least || value > arg.most)
        return fmt::format("{} is outside {} to {}", quoted, arg.least, arg.most);
      number = value;
      return "";
    }
  }
  return "";
}

std::string ScriptCommandEntry::usage() const {
  std::string line = name;
  for (const ScriptArg& arg : args) {
    // A line comes out as `wait-until NAME active|inactive [TIMEOUT]`, or with a repeated argument
    // as `edit WHAT [ARG]…`. `rest` is tested before `optional` because such an argument has both
    // flags set.
    const std::string word =
        arg.kind == Kind::Choice && arg.placeholder[0] == '\0' ? joined(arg.choices, "|") : arg.placeholder;
    line += " " + (arg.rest ? "[" + word + "]…" : arg.optional ? "[" + word + "]" : word);
  }
  return line;
}

std::string ScriptLanguage::markdown() {
  std::string table = "| command | what it does |\n|---|---|\n";
  for (const ScriptCommandEntry& entry : commands()) {
    // A | inside a table cell is written \| in the README.
    std::string usage;
    // Only the usage is escaped. The help goes into the table as written, so a help text that
    // needs a bar must carry its own backslash, as that of `edit` does.
    for (char ch : entry.usage()) usage += ch == '|' ? std::string("\\|") : std::string(1, ch);
    table += "| `" + usage + "` | " + entry.help + " |\n";
  }
  return table;
}

}  // namespace platform
