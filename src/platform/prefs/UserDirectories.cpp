#include "platform/prefs/UserDirectories.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {
namespace {
namespace fs = std::filesystem;

fs::path absoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  return value && fs::path(value).is_absolute() ? fs::path(value) : fs::path();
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

fs::path UserDirectories::config() { return under("XDG_CONFIG_HOME", ".config"); }

fs::path UserDirectories::data() { return under("XDG_DATA_HOME", fs::path(".local") / "share"); }

fs::path UserDirectories::cache() { return under("XDG_CACHE_HOME", ".cache"); }

}  // namespace platform
