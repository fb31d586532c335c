#pragma once
#include <string>

#include "levels/Level.h"

// Where the level sources live and how one becomes a playable Level.
class LevelLibrary {
 public:
  // "levels/city/01.json": the file of a mode (0 city, 1 off-road) and
  // level, under the data directory.
  static std::string relativePath(int mode, int level);
  // Reads, checks and derives a file; on a problem the level is empty and
  // its error names file, field and reason.
  static Level load(const std::string& path, int mode);
  // Reads and checks a file without deriving it (cheap, for the levels not
  // being played): its problem as "file: field: reason", empty when none.
  // Only --check-levels finds what the derivation alone can.
  static std::string problem(const std::string& path, int mode);
  static Level parse(const std::string& text, const std::string& fileName, int mode);
  // The file's text (at most the size a level may have), or "" with the
  // problem in `error`.
  static std::string read(const std::string& path, std::string& error);
  // The level's name as its file gives it, or "" when the file has a problem.
  static std::string name(const std::string& path, int mode);
};
