#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/WindowSize.h"

namespace platform {

// What the command line asks of a run.
struct Options {
  bool headless = false;
  std::optional<unsigned> seed;
  std::optional<long> frames;     // stop after this many frames
  std::optional<double> seconds;  // stop after this much real (or, headless, simulated) time
  std::string script;
  std::string dataDir;  // progress store directory; empty: the default
  std::string scene;    // empty: the game's menu scene
  std::optional<int> mode;
  std::optional<int> level;
  std::optional<int> vehicle;
  bool autopilot = false;
  std::string ads = "all";
  // The window; what is not given comes from the player's options file.
  std::optional<bool> fullscreen;
  std::optional<WindowSize> size;
  std::optional<bool> vsync;
  std::string screenshot;
  double screenshotAt = 0.0;
  std::string recordAudio;                   // WAV file to write the mix to; headless runs mix only when given
  bool frameStats = false;                   // print the frame time summary at exit
  std::optional<long> monkey;                // random inputs to give, headless
  bool checkLevels = false;                  // --check-levels: check the levels and exit
  std::vector<std::string> checkLevelFiles;  // the level files it names; none: every shipped level
  std::string replay;                        // a recording to play back
  std::string playLevel;                     // --play-level: a level file of the player's own to play
  bool edit = false;                         // --edit: open the level editor
  std::string editFile;                      // the level file it opens; none: a new level
  std::string record;                        // where to write each level run's recording too
  bool ghost = false;                        // the ghost bus even headless or when the options turn it off
  bool logStdout = false;                    // a window run prints its event log instead of keeping it in a file
  std::string language;                      // a language code for this run; empty: as the options and the locale say
  bool listLanguages = false;                // print the languages and exit

  // Parses argv. -h, --help and --version print to standard output and return 0;
  // a usage error prints one line to standard error, "--option: what it
  // accepts", and returns 2. Nothing returned: run with `out`.
  static std::optional<int> parse(int argc, char** argv, Options& out);
  // The README's option table, one row an option, from the table --help reads.
  static std::string markdown();
  // Writes "option: accepts" to standard error; the exit status of a usage error.
  static int usageError(std::string_view option, std::string_view accepts);
};

}  // namespace platform
