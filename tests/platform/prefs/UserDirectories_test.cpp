/*
 * Checks which folders are found for config, data, cache, state and documents under given
 * environment variables. Each test walks a table, sets the variables for one row, asks
 * UserDirectories again and compares the paths. The environment is shared by the whole process, so
 * a row must overwrite what the row before it left, and the lookups must read it afresh at each
 * call.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <fstream>

#include "platform/prefs/EnvGuard.h"
#include "platform/prefs/UserDirectories.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

TEST(UserDirectories, FollowTheXdgRules) {
  EnvGuard guard({"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "HOME"});
  // getpwuid returns a pointer to static storage, so the folder is copied into a path at once. The
  // last three rows expect it, their HOME being unset, empty or not absolute.
  const fs::path passwdHome = getpwuid(getuid())->pw_dir;
  struct Case {
    std::optional<std::string> xdg, home;
    fs::path config, data, cache, state;
  };
  // An XDG value counts when it is absolute; an empty or relative one acts as unset. So
  // "relative/dir" with HOME /home/p gives /home/p/.config/shuttle-duty, not a path below the
  // working folder.
  const Case cases[] = {
      {"/xdg", "/home/p", "/xdg/shuttle-duty", "/xdg/shuttle-duty", "/xdg/shuttle-duty", "/xdg/shuttle-duty"},
      {std::nullopt, "/home/p", "/home/p/.config/shuttle-duty", "/home/p/.local/share/shuttle-duty",
       "/home/p/.cache/shuttle-duty", "/home/p/.local/state/shuttle-duty"},
      {"", "/home/p", "/home/p/.config/shuttle-duty", "/home/p/.local/share/shuttle-duty",
       "/home/p/.cache/shuttle-duty", "/home/p/.local/state/shuttle-duty"},
      {"relative/dir", "/home/p", "/home/p/.config/shuttle-duty", "/home/p/.local/share/shuttle-duty",
       "/home/p/.cache/shuttle-duty", "/home/p/.local/state/shuttle-duty"},
      {std::nullopt, std::nullopt, passwdHome / ".config/shuttle-duty", passwdHome / ".local/share/shuttle-duty",
       passwdHome / ".cache/shuttle-duty", passwdHome / ".local/state/shuttle-duty"},
      {std::nullopt, "", passwdHome / ".config/shuttle-duty", passwdHome / ".local/share/shuttle-duty",
       passwdHome / ".cache/shuttle-duty", passwdHome / ".local/state/shuttle-duty"},
      {std::nullopt, "not/absolute", passwdHome / ".config/shuttle-duty", passwdHome / ".local/share/shuttle-duty",
       passwdHome / ".cache/shuttle-duty", passwdHome / ".local/state/shuttle-duty"},
  };
  for (const Case& c : cases) {
    EnvGuard::set("XDG_CONFIG_HOME", c.xdg);
    EnvGuard::set("XDG_DATA_HOME", c.xdg);
    EnvGuard::set("XDG_CACHE_HOME", c.xdg);
    EnvGuard::set("XDG_STATE_HOME", c.xdg);
    EnvGuard::set("HOME", c.home);
    const std::string label = c.xdg.value_or("(unset)") + ", HOME " + c.home.value_or("(unset)");
    EXPECT_EQ(UserDirectories::config(), c.config) << label;
    EXPECT_EQ(UserDirectories::data(), c.data) << label;
    EXPECT_EQ(UserDirectories::cache(), c.cache) << label;
    EXPECT_EQ(UserDirectories::state(), c.state) << label;
  }
}

// As xdg-user-dir DOCUMENTS: the variable, else the user-dirs.dirs line,
// read without a shell, else ~/Documents.
TEST(UserDirectories, DocumentsAsXdgUserDirFindsThem) {
  EnvGuard guard({"XDG_DOCUMENTS_DIR", "XDG_CONFIG_HOME", "HOME"});
  std::string pattern = (fs::temp_directory_path() / "user-dirs-XXXXXX").string();
  // mkdtemp overwrites the six X's in place, so it needs the string's own writable buffer, and the
  // path is taken from it afterwards.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path config = pattern;
  EnvGuard::set("XDG_CONFIG_HOME", config.string());
  EnvGuard::set("HOME", "/home/p");
  struct Case {
    std::optional<std::string> variable;
    std::optional<std::string> file;  // user-dirs.dirs; none: no file
    fs::path documents;
  };
  // A usable line has a quoted value that is absolute or starts with $HOME/, and of two such lines
  // the later wins: A then B gives /home/p/B. Command substitution, ${HOME}, a relative folder or
  // missing quotes lead to ~/Documents.
  const Case cases[] = {
      {"/data/docs", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n", "/data/docs"},
      {std::nullopt, "# a comment\nXDG_DESKTOP_DIR=\"$HOME/Desk\"\nXDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n",
       "/home/p/Papers"},
      {"relative", "XDG_DOCUMENTS_DIR=\"/srv/Dokumente\"\n", "/srv/Dokumente"},
      {std::nullopt, std::nullopt, "/home/p/Documents"},
      {std::nullopt, "XDG_DOCUMENTS_DIR=\"$(touch /tmp/x)\"\n", "/home/p/Documents"},
      {std::nullopt, "XDG_DOCUMENTS_DIR=\"${HOME}/x\"\nXDG_DOCUMENTS_DIR=\"docs\"\n", "/home/p/Documents"},
      {std::nullopt, "XDG_DOCUMENTS_DIR=$HOME/Papers\n", "/home/p/Documents"},
      {std::nullopt, "XDG_DOCUMENTS_DIR=\"$HOME/A\"\nXDG_DOCUMENTS_DIR=\"$HOME/B\"\n", "/home/p/B"},
  };
  for (const Case& c : cases) {
    EnvGuard::set("XDG_DOCUMENTS_DIR", c.variable);
    // Removes the previous row's file, so that a row without one is tested with none; an absent
    // file is no error here.
    fs::remove(config / "user-dirs.dirs");
    // The stream is a temporary that closes at the end of this statement, so the text is written
    // out before documents() reads it.
    if (c.file) std::ofstream(config / "user-dirs.dirs") << *c.file;
    EXPECT_EQ(UserDirectories::documents(), c.documents)
        << c.variable.value_or("(unset)") << " " << c.file.value_or("(no file)");
  }
  fs::remove_all(config);
}

}  // namespace
