#pragma once
#include <optional>
#include <string>

namespace platform {

// Where the game's data (levels, buses, settings) is: $SHUTTLE_DUTY_DATA when
// set, else ../share/shuttle-duty or ../share/games/shuttle-duty beside the
// binary (an installed game; Debian keeps games in /usr/games and their data
// in /usr/share/games), else ../data beside it (the build tree, which links the sources' data).
// Nothing absolute is compiled in, so an installed game can move.
class DataDirectory {
 public:
  // The folder, or nothing with `error` saying where it looked.
  static std::optional<std::string> find(std::string& error);
  // The same from a given environment value and binary folder (tests).
  static std::optional<std::string> find(const char* override, const std::string& binaryDir, std::string& error);
};

}  // namespace platform
