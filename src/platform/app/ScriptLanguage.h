#pragma once
#include <string>
#include <vector>

#include "platform/app/Script.h"

namespace platform {

class ScriptRunner;

// What one argument of a command accepts. Numbers are converted once, when
// the script is checked; the runner reads the converted value, so a value
// the check lets through is always one the runner can use.
struct ScriptArg {
  // Name: a device name SDL knows (a key, a pad button or axis), checked by `spell`.
  enum class Kind { Text, Integer, Number, Choice, Name };
  Kind kind = Kind::Text;
  const char* placeholder = "";  // as the README writes it: KEY, N, SECONDS
  double least = 0.0;            // Integer and Number: the accepted range
  double most = 0.0;
  std::vector<std::string> choices;                    // Choice: the words accepted
  bool optional = false;                               // optional arguments come last
  bool rest = false;                                   // the last argument only: it takes every word left, none or more
  std::string (*spell)(const std::string&) = nullptr;  // Name: SDL's spelling, "" when unknown
  const char* example = "";                            // Name: one the check accepts
};

// One command of the scenario language: its name, its arguments, what it
// does in a line of the README, and how it runs.
struct ScriptCommandEntry {
  // True: go on with the next command before this frame; false: let frames
  // pass first (the runner's wait, or a broken script).
  using Run = bool (*)(ScriptRunner&, const ScriptCommand&);

  std::string name;
  std::vector<ScriptArg> args;
  std::string help;
  Run run = nullptr;

  // "wait-until NAME active|inactive [TIMEOUT]"
  std::string usage() const;
};

// The scenario language: the checker, the runner and the README's command
// list all come from its one table.
class ScriptLanguage {
 public:
  static const std::vector<ScriptCommandEntry>& commands();
  static const ScriptCommandEntry* find(const std::string& name);

  // Empty when `text` is a value `arg` accepts (its number then in `number`),
  // else why not.
  static std::string convert(const ScriptArg& arg, const std::string& text, double& number);

  // The README's command table, one row a command.
  static std::string markdown();
};

}  // namespace platform
