#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace platform {

struct ScriptCommandEntry;

// One line of a scenario script: a command and its arguments.
struct ScriptCommand {
  int line = 0;
  std::string name;
  std::vector<std::string> args;
  const ScriptCommandEntry* entry = nullptr;  // the language's entry for `name`
  // The value of each numeric argument, converted when the script was
  // checked (0 for the others).
  std::vector<double> numbers;

  double number(std::size_t i) const { return numbers.at(i); }
  // An argument the check took as a whole number within the int range.
  int integer(std::size_t i) const { return static_cast<int>(numbers.at(i)); }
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
