#include "platform/app/Script.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace platform {
namespace {

enum class Arg { Text, Number, Count, ActiveState, Bool, OnOff, Operator };

struct Signature {
  std::vector<Arg> required;
  std::vector<Arg> optional;
};

const std::map<std::string, Signature>& signatures() {
  static const std::map<std::string, Signature> table = {
      {"prefs-int", {{Arg::Text, Arg::Number}, {}}},
      {"prefs-string", {{Arg::Text, Arg::Text}, {}}},
      {"load", {{Arg::Text}, {}}},
      {"frames", {{Arg::Count}, {}}},
      {"wait", {{Arg::Number}, {}}},
      {"wait-until", {{Arg::Text, Arg::ActiveState}, {Arg::Number}}},
      {"tap", {{Arg::Text}, {}}},
      {"press", {{Arg::Text}, {}}},
      {"release", {{Arg::Text}, {}}},
      {"stick", {{Arg::Number, Arg::Number}, {}}},
      {"drive", {{Arg::Number, Arg::Number}, {Arg::Number}}},
      {"autopilot", {{Arg::OnOff}, {}}},
      {"expect-active", {{Arg::Text, Arg::Bool}, {}}},
      {"expect-int", {{Arg::Text, Arg::Operator, Arg::Number}, {}}},
      {"expect-string", {{Arg::Text, Arg::Text}, {}}},
      {"expect-text", {{Arg::Text, Arg::Text}, {}}},
      {"expect-log", {{Arg::Text}, {}}},
      {"expect-log-count", {{Arg::Text, Arg::Count}, {}}},
      {"expect-scene", {{Arg::Text}, {}}},
      {"expect-timescale", {{Arg::Number}, {}}},
      {"print-prefs", {{}, {}}},
  };
  return table;
}

bool isNumber(const std::string& s) {
  std::istringstream in(s);
  double value;
  in >> value;
  return !s.empty() && in && in.peek() == EOF;
}

std::string checkArg(Arg kind, const std::string& value) {
  switch (kind) {
    case Arg::Text:
      return "";
    case Arg::Number:
      return isNumber(value) ? "" : "'" + value + "' is not a number";
    case Arg::Count:
      return value.find_first_not_of("0123456789") == std::string::npos && !value.empty()
                 ? ""
                 : "'" + value + "' is not a whole number of frames";
    case Arg::ActiveState:
      return value == "active" || value == "inactive" ? "" : "expected active or inactive, got '" + value + "'";
    case Arg::Bool:
      return value == "true" || value == "false" ? "" : "expected true or false, got '" + value + "'";
    case Arg::OnOff:
      return value == "on" || value == "off" ? "" : "expected on or off, got '" + value + "'";
    case Arg::Operator: {
      static const std::set<std::string> ops = {"==", "!=", "<", "<=", ">", ">="};
      return ops.count(value) ? "" : "expected one of == != < <= > >=, got '" + value + "'";
    }
  }
  return "";
}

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
      inToken = true;
    } else if (c == '#' && !inToken) {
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
    const auto sig = signatures().find(tokens[0]);
    if (sig == signatures().end()) return fail("unknown command '" + tokens[0] + "'");
    const std::size_t given = tokens.size() - 1;
    const std::size_t least = sig->second.required.size();
    const std::size_t most = least + sig->second.optional.size();
    if (given < least || given > most) {
      return fail(tokens[0] + " takes " + (least == most ? std::to_string(least) : std::to_string(least) + " to " + std::to_string(most)) +
                  " argument" + (most == 1 ? "" : "s") + ", got " + std::to_string(given));
    }
    for (std::size_t i = 0; i < given; ++i) {
      const Arg kind = i < least ? sig->second.required[i] : sig->second.optional[i - least];
      if (const std::string why = checkArg(kind, tokens[i + 1]); !why.empty()) return fail(tokens[0] + ": " + why);
    }
    out.commands.push_back({number, tokens[0], {tokens.begin() + 1, tokens.end()}});
  }
  return true;
}

bool Script::load(const std::string& path, Script& out, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot read the script";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return parse(text.str(), path, out, error);
}

}  // namespace platform
