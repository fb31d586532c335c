/*
 * Turns script text into a list of checked commands, stopping at the first wrong line. The text is
 * read up to a size limit, cut into lines and then tokens; the first token picks an entry of the
 * command table, and the others are counted and converted against that entry's arguments. Each
 * command keeps a pointer to its entry and its converted numbers for the run.
 */
#include "platform/app/Script.h"

#include <sstream>

#include "platform/app/ScriptLanguage.h"
#include "platform/core/SafeFile.h"

namespace platform {
namespace {

// Splits a line into tokens; false on an unterminated quote.
bool tokenize(const std::string& line, std::vector<std::string>& tokens) {
  std::string current;
  bool inToken = false;
  bool quoted = false;
  for (char c : line) {
    if (quoted) {
      if (c == '"') {
        quoted = false;
      } else {
        current += c;
      }
    } else if (c == '"') {
      quoted = true;
      // Set at the opening quote, so that "" still yields a token, an empty one. A quote inside a
      // word joins it: a"b c"d gives the single token ab cd.
      inToken = true;
    } else if (c == '#' && !inToken) {
      // Only a # between tokens starts a comment; in a#b it is an ordinary character.
      break;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      if (inToken) tokens.push_back(current);
      current.clear();
      inToken = false;
    } else {
      current += c;
      inToken = true;
    }
  }
  if (inToken) tokens.push_back(current);
  return !quoted;
}

}  // namespace

// On failure `out` still holds the commands of the lines before the wrong one, so use it only
// after true.
bool Script::parse(const std::string& text, const std::string& fileName, Script& out, std::string& error) {
  out.fileName = fileName;
  out.commands.clear();
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    auto fail = [&](const std::string& why) {
      error = fileName + ":" + std::to_string(number) + ": " + why;
      return false;
    };
    std::vector<std::string> tokens;
    if (!tokenize(line, tokens)) return fail("unterminated \"quote\"");
    if (tokens.empty()) continue;
    const ScriptCommandEntry* entry = ScriptLanguage::find(tokens[0]);
    if (!entry) return fail("unknown command '" + tokens[0] + "'");
    const std::size_t given = tokens.size() - 1;
    std::size_t least = 0;
    for (const ScriptArg& arg : entry->args) least += arg.optional ? 0 : 1;
    const bool rest = !entry->args.empty() && entry->args.back().rest;
    const std::size_t most = rest ? given : entry->args.size();
    if (rest && given < least) {
      return fail(tokens[0] + " takes " + std::to_string(least) + " argument" + (least == 1 ? "" : "s") +
                  " or more, got " + std::to_string(given));
    }
    if (given < least || given > most) {
      return fail(tokens[0] + " takes " +
                  (least == most ? std::to_string(least) : std::to_string(least) + " to " + std::to_string(most)) +
                  " argument" + (most == 1 ? "" : "s") + ", got " + std::to_string(given));
    }
    ScriptCommand command{
        number, tokens[0], {tokens.begin() + 1, tokens.end()}, entry, std::vector<double>(given, 0.0)};
    for (std::size_t i = 0; i < given; ++i) {
      // Arguments past the last entry are checked as the last one: in `edit add route 5`, i = 2
      // gives min(2, 1) = 1, the repeated ARG.
      const ScriptArg& arg = entry->args[std::min(i, entry->args.size() - 1)];
      const std::string why = ScriptLanguage::convert(arg, command.args[i], command.numbers[i]);
      if (!why.empty()) return fail(tokens[0] + ": " + why);
    }
    out.commands.push_back(std::move(command));
  }
  return true;
}

bool Script::load(const std::string& path, Script& out, std::string& error) {
  constexpr std::size_t kLargest = 16u << 20;  // scripts are a few hundred lines
  std::string text;
  if (SafeFile::read(path, kLargest, text, error) != SafeFile::Read::ok) {
    error = path + ": cannot read the script (" + error + ")";
    return false;
  }
  return parse(text, path, out, error);
}

}  // namespace platform
