#pragma once
#include <filesystem>

namespace platform {

// The player's own folders of this game, by the XDG base-directory rules: a
// relative $XDG_CONFIG_HOME, $XDG_DATA_HOME, $XDG_CACHE_HOME or $XDG_STATE_HOME is ignored, and without $HOME
// the home folder comes from the password database.
class UserDirectories {
 public:
  static std::filesystem::path config();  // $XDG_CONFIG_HOME/shuttle-duty, default ~/.config/shuttle-duty
  static std::filesystem::path data();    // $XDG_DATA_HOME/shuttle-duty, default ~/.local/share/shuttle-duty
  static std::filesystem::path cache();   // $XDG_CACHE_HOME/shuttle-duty, default ~/.cache/shuttle-duty
  static std::filesystem::path state();   // $XDG_STATE_HOME/shuttle-duty, default ~/.local/state/shuttle-duty
  static std::filesystem::path home();
  // The player's documents folder, as xdg-user-dir DOCUMENTS finds it:
  // $XDG_DOCUMENTS_DIR, else the XDG_DOCUMENTS_DIR line of
  // $XDG_CONFIG_HOME/user-dirs.dirs (only "$HOME/…" or an absolute path
  // counts; the file is read, never run), else ~/Documents.
  static std::filesystem::path documents();
};

}  // namespace platform
