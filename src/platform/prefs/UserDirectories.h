#pragma once
#include <filesystem>

namespace platform {

// The player's own folders of this game, by the XDG base-directory rules: a
// relative $XDG_CONFIG_HOME, $XDG_DATA_HOME or $XDG_CACHE_HOME is ignored, and without $HOME
// the home folder comes from the password database.
class UserDirectories {
 public:
  static std::filesystem::path config();  // $XDG_CONFIG_HOME/shuttle-duty, default ~/.config/shuttle-duty
  static std::filesystem::path data();    // $XDG_DATA_HOME/shuttle-duty, default ~/.local/share/shuttle-duty
  static std::filesystem::path cache();   // $XDG_CACHE_HOME/shuttle-duty, default ~/.cache/shuttle-duty
  static std::filesystem::path home();
};

}  // namespace platform
