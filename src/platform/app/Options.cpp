#include "platform/app/Options.h"

#include <CLI/CLI.hpp>
#include <string>

#include "levels/LevelRules.h"

namespace platform {

std::optional<int> Options::parse(int argc, char** argv, Options& out) {
  CLI::App cli{"Shuttle Duty: drive the soldiers' bus from stop to stop."};
  cli.add_flag("--headless", out.headless, "Run without window, GL or sound, at a fixed 1/60 s frame");
  cli.add_option("--seed", out.seed, "Seed the random draws (repeatable runs)");
  cli.add_option("--frames", out.frames, "Stop after N frames")->check(CLI::PositiveNumber);
  cli.add_option("--seconds", out.seconds, "Stop after S seconds")->check(CLI::PositiveNumber);
  cli.add_option("--script", out.script, "Run a scenario script")->check(CLI::ExistingFile);
  cli.add_option("--data-dir", out.dataDir, "Keep progress in DIR instead of the default");
  cli.add_option("--scene", out.scene, "Scene to start in")->capture_default_str();
  cli.add_option("--mode", out.mode, "Direct start: 0 city, 1 off-road")->check(CLI::Range(0, 1));
  cli.add_option("--level", out.level, "Direct start: level index 0.." + std::to_string(LevelRules::kLastLevel))
      ->check(CLI::Range(0, LevelRules::kLastLevel));
  cli.add_option("--vehicle", out.vehicle, "Direct start: bus index 0..4")->check(CLI::Range(0, 4));
  cli.add_flag("--autopilot", out.autopilot, "Let the autopilot walk, board and drive");
  cli.add_option("--ads", out.ads, "Advert service: none, all or flaky")
      ->check(CLI::IsMember({"none", "all", "flaky"}))
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)
      ->capture_default_str();
  cli.add_flag("--fullscreen", out.fullscreen, "Start fullscreen (F11 toggles)");
  cli.add_flag("!--windowed", out.fullscreen, "Start in a window (the default)");
  auto* size = cli.add_option_function<std::string>(
      "--size",
      [&out](const std::string& text) {
        const auto x = text.find('x');
        out.width = std::stoi(text.substr(0, x));
        out.height = std::stoi(text.substr(x + 1));
      },
      "Window size WxH");
  size->check([](const std::string& text) -> std::string {
    const auto x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return "expected WxH, e.g. 1280x720";
    if (text.find_first_not_of("0123456789x") != std::string::npos) return "expected WxH, e.g. 1280x720";
    if (std::stoi(text.substr(0, x)) < 160 || std::stoi(text.substr(x + 1)) < 120) return "at least 160x120";
    return "";
  });
  cli.add_flag("!--no-vsync", out.vsync, "Limit frames by timer instead of vsync");
  cli.add_option("--screenshot", out.screenshot, "Write a PNG of the window to FILE");
  cli.add_option("--at", out.screenshotAt, "When to take the screenshot, in seconds")->check(CLI::NonNegativeNumber);
  auto* checkLevels = cli.add_option("--check-levels", out.checkLevelFiles,
                                     "Check the geometry of every level, or of the level FILEs given, and exit")
                          ->expected(0, -1);
  try {
    cli.parse(argc, argv);
    out.checkLevels = checkLevels->count() > 0;
    std::erase(out.checkLevelFiles, std::string());  // the option given with no file
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  if (!out.screenshot.empty() && out.headless) {
    std::fprintf(stderr, "--screenshot needs a window: drop --headless\n");
    return 2;
  }
  return std::nullopt;
}

}  // namespace platform
