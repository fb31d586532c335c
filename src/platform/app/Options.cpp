/*
 * Parses the command line against a single table of rows, each holding an option's name, help,
 * accepted range and a function that checks and stores its value. Small builders make the rows for
 * flags, numbers, choices and texts. parse walks the arguments through the table first, then
 * checks which options may go together, and last fills in the scene to start in. The help and the
 * markdown table are printed from the same rows, so a new row shows up in both. GameFacts must be
 * set beforehand, as rows and defaults take scene names and the last level from it.
 */
#include "platform/app/Options.h"

#include <fmt/format.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/app/GameFacts.h"
#include "platform/core/WindowSize.h"
#include "platform/ui/Catalogue.h"

namespace platform {
namespace {

constexpr double kLongestRun = 86400.0;  // a day: longer is a typo, not a test

// One command-line option. `accepts` is both the help's range and the whole
// of the usage error, so the two never disagree.
struct Row {
  // Includes the dashes, as parse compares it with the whole name typed.
  std::string name;
  const char* value;  // the value's placeholder in the help; nullptr for a flag
  std::string help;
  std::string accepts;
  std::function<bool(Options&, std::string_view)> apply;  // false: not accepted
  bool rest = false;      // takes every argument after it, none or more (apply first gets "")
  bool forTools = false;  // listed after the player's options, under their own heading
};

// An option for tests and tools rather than for playing.
Row tool(Row row) {
  row.forTools = true;
  return row;
}

// The number must fill the whole text: "12" passes, while "12x", " 12", "+12" and an empty text
// fail, as does a value too large for long long.
bool wholeNumber(std::string_view text, long long& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

// from_chars also reads "inf" and "nan", which would slip past range comparisons, hence the
// isfinite test.
bool finiteNumber(std::string_view text, double& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

template <class Field>
Row flag(const char* name, const char* help, Field field, bool value = true) {
  // The lambda captures by copy because the row outlives this call. `value` lets two flags share a
  // field: --fullscreen stores true and --windowed false in the same one, so the later on the
  // command line wins.
  return {name, nullptr, help, "takes no value", [=](Options& o, std::string_view) {
            o.*field = value;
            return true;
          }};
}

// Without `hi`, any value from `lo` that the field holds (the range is the
// data's, checked once the data is read).
constexpr long long kNoBound = std::numeric_limits<long long>::max();
template <class T>
Row integer(const char* name, const char* value, const char* help, std::optional<T> Options::*field, long long lo,
            long long hi = kNoBound) {
  // The same bounds make this text and the test below, so a changed range needs no second edit.
  const std::string accepts = hi == kNoBound ? fmt::format("{} or more", lo) : fmt::format("{} to {}", lo, hi);
  return {name, value, help, accepts, [=](Options& o, std::string_view text) {
            long long n = 0;
            // The last comparison matters when there is no `hi`: 3000000000 passes the bounds but
            // does not fit a 32-bit int, and the cast would change it.
            if (!wholeNumber(text, n) || n < lo || n > hi || n > std::numeric_limits<T>::max()) return false;
            o.*field = static_cast<T>(n);
            return true;
          }};
}

// Seconds within (0, a day], or [0, a day] when zero is allowed.
template <class Field>
Row seconds(const char* name, const char* help, Field field, bool zeroAllowed) {
  const std::string accepts = zeroAllowed ? fmt::format("seconds, 0 to {:g}", kLongestRun)
                                          : fmt::format("seconds, above 0 up to {:g}", kLongestRun);
  return {name, "S", help, accepts, [=](Options& o, std::string_view text) {
            double s = 0.0;
            // Negative values are refused in both cases; zero passes only for options that allow
            // it, such as --at.
            if (!finiteNumber(text, s) || s > kLongestRun || s < 0.0 || (s == 0.0 && !zeroAllowed)) return false;
            o.*field = s;
            return true;
          }};
}

Row choice(const char* name, const char* value, std::string help, std::string Options::*field,
           std::vector<std::string> choices) {
  // Joins the choices as a sentence would: none, all, flaky gives "none, all or flaky". A choice
  // with a space is quoted, to show that the shell needs it as one argument.
  std::string accepts;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    const bool spaced = choices[i].find(' ') != std::string::npos;
    accepts += (i == 0                    ? ""
                : i + 1 == choices.size() ? " or "
                                          : ", ") +
               (spaced ? "\"" + choices[i] + "\"" : choices[i]);
  }
  // Only an exact match is stored, so the field never holds a value outside the list; case counts
  // too.
  return {name, value, std::move(help), accepts, [=](Options& o, std::string_view text) {
            for (const std::string& c : choices) {
              if (text == c) {
                o.*field = c;
                return true;
              }
            }
            return false;
          }};
}

Row text(const char* name, const char* value, const char* help, std::string Options::*field, const char* accepts,
         bool mustBeFile = false) {
  return {name, value, help, accepts, [=](Options& o, std::string_view given) {
            // An empty text, as in "--script=", is refused, because an empty string in the field
            // is how parse tells that the option was left out.
            if (given.empty()) return false;
            // Tests only that a regular file is there, following links; its contents are not
            // looked at here.
            if (mustBeFile && !std::filesystem::is_regular_file(std::filesystem::path(given))) return false;
            o.*field = std::string(given);
            return true;
          }};
}

Row windowSize() {
  return {"--size", "WxH", "the window's size in pixels; left out, as the options file says", WindowSize::accepted(),
          [](Options& o, std::string_view text) {
            // The field is overwritten even when the text does not parse; parse then stops with
            // the usage error, so the empty size goes no further.
            o.size = WindowSize::parse(text);
            return o.size.has_value();
          }};
}

Row languageChoice() {
  std::vector<std::string> codes;
  // Taken from the catalogue, so the accepted codes and the output of --list-languages come from
  // one list.
  for (const Catalogue::Language& l : Catalogue::languages()) codes.push_back(l.code);
  return choice("--language", "CODE",
                "the language of this run; left out, as the options file says, else the locale (LANGUAGE, "
                "LC_ALL, LC_MESSAGES, LANG) in a window and English headless or scripted",
                &Options::language, codes);
}

// The one table of options: --help, the man page and the errors all read it.
// Made when asked, as the game's facts are told at start.
std::vector<Row> rows() {
  // The order of the rows is their order in the help within each group. Number options fill
  // std::optional fields, so parse can tell a given 0 from an option left out: --level 0 is a real
  // choice.
  const GameFacts& game = GameFacts::get();
  return {
      integer("--mode", "M", "store the mode, 0 city or 1 off-road, and open the level at once", &Options::mode, 0, 1),
      integer("--level", "L",
              "store the level index and open that level at once; indexes count from 0, so level 1 of the "
              "level selection is --level 0",
              &Options::level, 0, game.lastLevel),
      integer("--vehicle", "V",
              "store the bus index and open the level at once; the buses are data/vehicles.json's, counted from 0",
              &Options::vehicle, 0),
      flag("--fullscreen", "start fullscreen (F11 toggles); left out, as the options file says", &Options::fullscreen),
      flag("--windowed", "start in a window", &Options::fullscreen, false),
      windowSize(),
      flag("--no-vsync", "limit frames by timer instead of vsync", &Options::vsync, false),
      text("--replay", "FILE",
           "play a recorded level run back, frame for frame, on a store of its own; in a window Space pauses, "
           "1, 2 and 4 set the speed, C changes the camera, Esc leaves",
           &Options::replay, "an existing replay file", true),
      text("--play-level", "FILE",
           "play a level file of your own (one the editor saved, any name) with the stored bus; the stored "
           "selections stay as they are",
           &Options::playLevel, "an existing level file", true),
      {"--edit", "[FILE]",
       "open the level editor on FILE, a new level when it does not exist or is left out; Save writes it to "
       "FILE's name in your levels folder",
       "at most one level file",
       [](Options& o, std::string_view file) {
         // Called first with "" for a bare --edit, which opens a new level, then once for each
         // file that follows. With "--edit a.json b.json" the first file is stored and the second
         // is refused, since `editFile` is no longer empty.
         if (!file.empty() && !o.editFile.empty()) return false;
         o.edit = true;
         o.editFile = std::string(file);
         return true;
       },
       true},
      text("--record", "FILE", "write each level run's recording to FILE too (replays/ keeps them anyway)",
           &Options::record, "a file name"),
      languageChoice(),
      flag("--list-languages", "print the languages the game speaks, CODE<TAB>name, one a line, and exit",
           &Options::listLanguages),
      flag("--ghost", "show the ghost bus of a level's best run even headless, whatever the options file says",
           &Options::ghost),
      tool(flag("--headless", "run without window, GL or sound, at a fixed 1/60 s frame", &Options::headless)),
      tool(integer("--seed", "N", "seed the random draws; a headless run with the same seed repeats exactly",
                   &Options::seed, 0, UINT_MAX)),
      tool(integer("--frames", "N", "end the run after N frames", &Options::frames, 1, INT_MAX)),
      tool(seconds("--seconds", "end the run after S seconds, simulated ones when headless", &Options::seconds, false)),
      tool(text("--script", "FILE", "play a scenario script", &Options::script, "an existing scenario file", true)),
      tool(text("--data-dir", "DIR", "keep progress in DIR/progress.sqlite instead of the player's own store",
                &Options::dataDir, "a folder")),
      tool(choice("--scene", "NAME", fmt::format("the scene to start in, {} when left out", game.menuScene),
                  &Options::scene, {game.menuScene, game.levelScene})),
      tool(flag("--autopilot", "the autopilot walks, boards and drives the level", &Options::autopilot)),
      tool(choice("--ads", "KIND",
                  "advert service: nothing to show, the local one (the default), or one that is sometimes "
                  "unavailable",
                  &Options::ads, {"none", "all", "flaky"})),
      tool(text("--screenshot", "FILE",
                "write a PNG of the window at --at seconds and go on; one that cannot be written ends the run with "
                "exit 1",
                &Options::screenshot, "a file name")),
      tool(seconds("--at", "when to take the screenshot", &Options::screenshotAt, true)),
      tool(text("--record-audio", "FILE", "write what the mixer plays to FILE.wav (16-bit stereo 48 kHz)",
                &Options::recordAudio, "a file name")),
      tool(flag("--frame-stats", "at exit, print the work time per frame as one JSON line", &Options::frameStats)),
      tool(integer("--monkey", "N",
                   "random play, headless: N player inputs, the game's rules checked after each; a store of its own "
                   "unless --data-dir is given",
                   &Options::monkey, 1, INT_MAX)),
      tool({"--check-levels", "[FILE]...",
            "check the geometry of every level, or of the level files given: one line a level, each problem as "
            "file: field: reason, exit 1 on any",
            "level files: levels/city/NN.json, levels/offroad/NN.json, or any name for one that gives its \"mode\"",
            [](Options& o, std::string_view file) {
              // Set even for the empty first call, so --check-levels without files still asks for
              // a check; the list then stays empty, which stands for every level.
              o.checkLevels = true;
              if (!file.empty()) o.checkLevelFiles.emplace_back(file);
              return true;
            },
            true}),
      tool(flag("--log-stdout",
                "print the event log's JSON lines on standard output, as headless and scripted runs do, instead of "
                "keeping them in the log file",
                &Options::logStdout)),
  };
}

// Each option of one group as the help and the README show it: "--level L",
// and what it does.
std::vector<std::pair<std::string, std::string>> described(bool forTools) {
  std::vector<std::pair<std::string, std::string>> out;
  // These two are handled in parse itself and have no row, so they are added by hand.
  if (!forTools) out = {{"-h, --help", "print this help and exit"}, {"--version", "print the version and exit"}};
  for (const Row& row : rows()) {
    if (row.forTools != forTools) continue;
    // An option with a value shows its placeholder and range, as in "--frames N" with "(1 to
    // 2147483647)" after the text where int has 32 bits. A flag's "takes no value" is left for the
    // usage error.
    out.emplace_back(row.value ? row.name + " " + row.value : row.name,
                     row.value ? fmt::format("{} ({})", row.help, row.accepts) : row.help);
  }
  return out;
}

void printHelp() {
  std::string out =
      "Usage: shuttle-duty [OPTION]...\n"
      "Shuttle Duty: drive the soldiers' bus from stop to stop.\n\n"
      "Options:\n";
  // Heads are padded to 20 characters so that the descriptions line up; a longer head pushes its
  // own text to the right.
  for (const auto& [head, what] : described(false)) out += fmt::format("  {:<20}  {}\n", head, what);
  out += "\nOptions for tests and tools:\n";
  for (const auto& [head, what] : described(true)) out += fmt::format("  {:<20}  {}\n", head, what);
  out += fmt::format("\n--mode, --level and --vehicle store the selections and open \"{}\" at once.\n",
                     GameFacts::get().levelScene) +
         "Usage errors exit with 2.\n";
  std::fputs(out.c_str(), stdout);
}

}  // namespace

// Returns the exit status as well as printing, so a caller can report and leave in one statement.
int Options::usageError(std::string_view option, std::string_view accepts) {
  std::fputs(fmt::format("{}: {}\n", option, accepts).c_str(), stderr);
  return 2;
}

std::string Options::markdown() {
  std::string out = "| option | what it does |\n|---|---|\n";
  for (const bool forTools : {false, true}) {
    for (const auto& [head, what] : described(forTools)) out += fmt::format("| `{}` | {} |\n", head, what);
  }
  return out;
}

// Returns an exit status when the program should stop, 0 after printing what was asked for and 2
// for a usage error, or nothing when the run should go on. On an error `out` may be partly filled
// and is not meant for use. An ordinary option given twice keeps its last value.
std::optional<int> Options::parse(int argc, char** argv, Options& out) {
  const std::string& levelScene = GameFacts::get().levelScene;
  const std::vector<Row> table = rows();
  // Remembers that --scene was typed, because `out.scene` alone stops telling it: the checks below
  // write the level scene there themselves.
  bool sceneGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Acts as soon as it is reached, so later arguments are not looked at, but a wrong option
    // before it still ends in a usage error.
    if (arg == "--help" || arg == "-h") {
      printHelp();
      return 0;
    }
    if (arg == "--version") {
      std::fputs("shuttle-duty " SD_VERSION "\n", stdout);
      return 0;
    }
    const auto equals = arg.find('=');
    // Without an equals sign `equals` is npos and the name is the whole argument. Only the first
    // sign splits, so "--data-dir=a=b" gives the value "a=b".
    const std::string_view name = arg.substr(0, equals);
    const Row* row = nullptr;
    for (const Row& r : table) {
      if (r.name == name) row = &r;
    }
    if (!row) return usageError(name, "not an option; see --help");
    std::string_view value;
    if (equals != std::string_view::npos) {
      // A flag takes no value even when one is attached: "--ghost=1" is an error.
      if (!row->value) return usageError(name, row->accepts);
      value = arg.substr(equals + 1);
    } else if (row->value && !row->rest) {
      if (i + 1 >= argc) return usageError(name, row->accepts);
      // The next argument is taken as the value even if it starts with dashes, so "--seed
      // --headless" fails on the seed's range instead of turning on headless.
      value = argv[++i];
    }
    // An option that takes a list gets "" here unless a value was attached by an equals sign; the
    // arguments after it follow in the loop below.
    if (!row->apply(out, value)) return usageError(name, row->accepts);
    // A list of files runs to the next option.
    while (row->rest && i + 1 < argc && std::string_view(argv[i + 1]).rfind("--", 0) != 0) {
      if (!row->apply(out, argv[++i])) return usageError(name, row->accepts);
    }
    sceneGiven = sceneGiven || name == "--scene";
  }
  // The ways to open a level are checked after all arguments are read, so the order they were
  // typed in does not matter. --vehicle is allowed here, and so is --scene when it names the level
  // scene.
  if (!out.playLevel.empty()) {
    if (out.mode || out.level || !out.replay.empty() || (sceneGiven && out.scene != levelScene)) {
      return usageError("--play-level", "the level file alone: leave out --mode, --level, --scene and --replay");
    }
    out.scene = levelScene;
  }
  if (out.edit) {
    // Stricter than --play-level: any --scene is refused, even the level scene.
    if (out.mode || out.level || !out.replay.empty() || !out.playLevel.empty() || sceneGiven) {
      return usageError("--edit",
                        "the level file alone: leave out --mode, --level, --scene, --replay and --play-level");
    }
  }
  if (!out.replay.empty()) {
    // A replay runs on a store of its own, so options that would choose, steer or store something
    // else are refused instead of being ignored.
    if (out.mode || out.level || out.vehicle || out.autopilot || out.monkey || sceneGiven || !out.dataDir.empty() ||
        !out.record.empty() || out.ghost) {
      return usageError("--replay",
                        "the recording alone: leave out --mode, --level, --vehicle, --scene, --autopilot, "
                        "--monkey, --data-dir, --record and --ghost");
    }
    out.scene = levelScene;
  }
  // Tests whether each was given, not its value, so --mode 0 opens the level scene too. A --scene
  // naming another scene contradicts that and is an error.
  if (out.mode || out.level || out.vehicle) {
    if (sceneGiven && out.scene != levelScene) {
      return usageError("--scene", fmt::format("\"{}\" or left out with --mode, --level or --vehicle", levelScene));
    }
    out.scene = levelScene;
  }
  // Filled in only after the checks, so that a default is not taken for a choice of the player's.
  if (out.scene.empty()) out.scene = GameFacts::get().menuScene;
  if (!out.screenshot.empty() && out.headless) return usageError("--screenshot", "a window: leave out --headless");
  // Waits until the whole line has been checked, unlike --help: a wrong option next to it gives
  // exit 2 and no list.
  if (out.listLanguages) {
    for (const Catalogue::Language& l : Catalogue::languages())
      std::fputs((l.code + "\t" + l.name + "\n").c_str(), stdout);
    return 0;
  }
  return std::nullopt;
}

}  // namespace platform
