#pragma once
#include <optional>
#include <string>
#include <vector>

namespace platform {

// What the command line asks of a run.
struct Options {
  bool headless = false;
  std::optional<unsigned> seed;
  std::optional<long> frames;      // stop after this many frames
  std::optional<double> seconds;   // stop after this much real (or, headless, simulated) time
  std::string script;
  std::string dataDir;             // progress store directory; empty: the default
  std::string scene = "MainMenu";
  std::optional<int> mode;
  std::optional<int> level;
  std::optional<int> vehicle;
  bool autopilot = false;
  std::string ads = "all";
  bool fullscreen = false;
  int width = 1280;
  int height = 720;
  bool vsync = true;
  std::string screenshot;
  double screenshotAt = 0.0;
  bool checkLevels = false;                  // --check-levels: check and exit
  std::vector<std::string> checkLevelFiles;  // its files; none: every shipped level

  // Parses argv; on --help or a bad option prints to stdout/stderr and
  // returns the exit code to leave with.
  static std::optional<int> parse(int argc, char** argv, Options& out);
};

}  // namespace platform
