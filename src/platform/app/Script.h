#pragma once
#include <string>
#include <vector>

namespace platform {

// One line of a scenario script: a command and its arguments.
struct ScriptCommand {
  int line = 0;
  std::string name;
  std::vector<std::string> args;
};

// A parsed scenario script. Lines split on spaces; "double quotes" keep
// spaces; # starts a comment. Every command and its arguments are checked
// when the file is read, so a wrong script fails before anything runs.
class Script {
 public:
  std::string fileName;
  std::vector<ScriptCommand> commands;

  // False with a message naming file and line when the script is wrong.
  static bool parse(const std::string& text, const std::string& fileName, Script& out, std::string& error);
  static bool load(const std::string& path, Script& out, std::string& error);
};

}  // namespace platform
