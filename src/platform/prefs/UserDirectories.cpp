/*
 * Works out the player's folders afresh at each call from environment variables, with home() as
 * the base of the fallbacks. The four game folders go through under(); documents() adds a look
 * into user-dirs.dirs. Nothing here creates a folder or checks that it exists.
 */
#include "platform/prefs/UserDirectories.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/core/SafeFile.h"

namespace platform {
namespace {
namespace fs = std::filesystem;

// Unset, empty and relative values all come back as an empty path, which callers take as not set.
fs::path absoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  return value && fs::path(value).is_absolute() ? fs::path(value) : fs::path();
}

// The value of one `NAME="…"` line of user-dirs.dirs: "$HOME/rest" or an
// absolute path, in double quotes; anything else says nothing.
fs::path userDirsEntry(const fs::path& file, const std::string& name) {
  constexpr std::size_t kLargest = 64 * 1024;  // a dozen lines
  std::string text, error;
  // The result is not looked at: with no text read, the loop finds nothing and the path stays
  // empty.
  SafeFile::read(file, kLargest, text, error);
  std::istringstream in(text);
  std::string line;
  fs::path found;
  while (std::getline(in, line)) {
    const std::string prefix = name + "=\"";
    // The size test keeps a line that ends at its opening quote from using that quote as the
    // closing one too. XDG_DOCUMENTS_DIR="$HOME/Docs" has 30 characters, 19 of them prefix, which
    // leaves 10 for the value.
    if (line.rfind(prefix, 0) != 0 || line.size() < prefix.size() + 1 || line.back() != '"') continue;
    const std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
    if (value.find('"') != std::string::npos || value.find('\\') != std::string::npos) continue;
    if (value.rfind("$HOME/", 0) == 0) {
      found = UserDirectories::home() / value.substr(6);
    } else if (value != "$HOME" && fs::path(value).is_absolute()) {
      found = value;
    }
  }
  return found;  // the last line wins, as the shell would have it
}

// Without the game's folder name, as user-dirs.dirs belongs to the whole desktop.
fs::path configHome() {
  const fs::path base = absoluteVariable("XDG_CONFIG_HOME");
  return base.empty() ? UserDirectories::home() / ".config" : base;
}

fs::path under(const char* variable, const fs::path& fallback) {
  const fs::path base = absoluteVariable(variable);
  return (base.empty() ? UserDirectories::home() / fallback : base) / "shuttle-duty";
}
}  // namespace

fs::path UserDirectories::home() {
  if (fs::path home = absoluteVariable("HOME"); !home.empty()) return home;
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return {};
}

fs::path UserDirectories::documents() {
  if (fs::path set = absoluteVariable("XDG_DOCUMENTS_DIR"); !set.empty()) return set;
  if (fs::path listed = userDirsEntry(configHome() / "user-dirs.dirs", "XDG_DOCUMENTS_DIR"); !listed.empty()) {
    return listed;
  }
  return home() / "Documents";
}

fs::path UserDirectories::config() { return under("XDG_CONFIG_HOME", ".config"); }

fs::path UserDirectories::data() { return under("XDG_DATA_HOME", fs::path(".local") / "share"); }

fs::path UserDirectories::cache() { return under("XDG_CACHE_HOME", ".cache"); }

fs::path UserDirectories::state() { return under("XDG_STATE_HOME", fs::path(".local") / "state"); }

}  // namespace platform
