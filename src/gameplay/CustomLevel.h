#pragma once
#include <filesystem>
#include <optional>
#include <string>

// A level of the player's own, played by the same gameplay as the shipped
// ones but sandboxed: the stored selections stay as they are, its clock is
// its file's, it has no next level, and its outcome pays no coins and opens
// no level. Its records are keys of its own, "CustomBestTime_<hash>" and
// "CustomStars_<hash>", the hash being its file's (Replay::hash).
class CustomLevel {
 public:
  std::string text;      // the file's bytes
  std::string fileName;  // named in messages
  int mode = 0;
  std::string hash;
  float clock = 0.0f;  // game seconds until the time-up

  // Reads and checks a level file of any name, which says its mode; nothing,
  // with `error` one line saying why, when it cannot be played.
  static std::optional<CustomLevel> open(const std::filesystem::path& file, std::string& error);
  // The same for text already read (a level in the editor).
  static std::optional<CustomLevel> of(std::string text, std::string fileName, int mode, std::string& error);

  // The level the next level scene plays, until stop(); none: a shipped one.
  static const CustomLevel* playing();
  static void play(CustomLevel level);
  static void stop();

  // Where the player's levels are kept: levels/ beside the progress store.
  static std::filesystem::path folder();

  struct Record {
    int bestSeconds = -1;  // -1: never completed
    int stars = 0;
  };
  Record record() const;
  // Keeps a completion of `playSeconds`; returns the record after it.
  Record complete(float playSeconds) const;
};
