#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include "platform/prefs/EnvGuard.h"
#include "platform/prefs/UserDirectories.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

TEST(UserDirectories, FollowTheXdgRules) {
  EnvGuard guard({"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "HOME"});
  const fs::path passwdHome = getpwuid(getuid())->pw_dir;
  struct Case {
    std::optional<std::string> xdg, home;
    fs::path config, data, cache;
  };
  const Case cases[] = {
      {"/xdg", "/home/p", "/xdg/shuttle-duty", "/xdg/shuttle-duty", "/xdg/shuttle-duty"},
      {std::nullopt, "/home/p", "/home/p/.config/shuttle-duty", "/home/p/.local/share/shuttle-duty",
       "/home/p/.cache/shuttle-duty"},
      {"", "/home/p", "/home/p/.config/shuttle-duty", "/home/p/.local/share/shuttle-duty",
       "/home/p/.cache/shuttle-duty"},
      {"relative/dir", "/home/p", "/home/p/.config/shuttle-duty", "/home/p/.local/share/shuttle-duty",
       "/home/p/.cache/shuttle-duty"},
      {std::nullopt, std::nullopt, passwdHome / ".config/shuttle-duty", passwdHome / ".local/share/shuttle-duty",
       passwdHome / ".cache/shuttle-duty"},
      {std::nullopt, "", passwdHome / ".config/shuttle-duty", passwdHome / ".local/share/shuttle-duty",
       passwdHome / ".cache/shuttle-duty"},
      {std::nullopt, "not/absolute", passwdHome / ".config/shuttle-duty", passwdHome / ".local/share/shuttle-duty",
       passwdHome / ".cache/shuttle-duty"},
  };
  for (const Case& c : cases) {
    EnvGuard::set("XDG_CONFIG_HOME", c.xdg);
    EnvGuard::set("XDG_DATA_HOME", c.xdg);
    EnvGuard::set("XDG_CACHE_HOME", c.xdg);
    EnvGuard::set("HOME", c.home);
    const std::string label = c.xdg.value_or("(unset)") + ", HOME " + c.home.value_or("(unset)");
    EXPECT_EQ(UserDirectories::config(), c.config) << label;
    EXPECT_EQ(UserDirectories::data(), c.data) << label;
    EXPECT_EQ(UserDirectories::cache(), c.cache) << label;
  }
}

}  // namespace
