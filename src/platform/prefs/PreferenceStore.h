#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// The persistent key-value store of integers and strings: one SQLite file,
// every write committed when it is made, so a killed process keeps all it
// wrote. One store per process, opened at start-up.
class PreferenceStore {
 public:
  // Opens (or makes) DIR/progress.sqlite. A damaged file is moved aside and a
  // fresh store started; an unusable directory gives an in-memory store.
  // Either way one clear message is logged and play goes on.
  static void open(const std::filesystem::path& directory);
  static void openInMemory();
  static void close();
  // Keeps the open store aside, untouched, and opens an empty one in memory
  // (a replay's own); bringBack closes that and takes the first one back.
  static void setAside();
  static void bringBack();
  // The file in use, empty when in memory.
  static std::filesystem::path path();
  // $XDG_DATA_HOME/shuttle-duty, or ~/.local/share/shuttle-duty.
  static std::filesystem::path defaultDirectory();

  // Each key holds one value, an int or a string, whichever was written last.
  // A missing key, or one holding the other type, reads as the fallback.
  // Safe to call from any thread; the game calls from its main thread.
  static int getInt(const std::string& key, int fallback = 0);
  static void setInt(const std::string& key, int value);
  static std::string getString(const std::string& key, const std::string& fallback = "");
  static void setString(const std::string& key, const std::string& value);
  static bool hasKey(const std::string& key);
  // True when the store held no key as it was opened: the first launch (or
  // a fresh start after a damaged file), so nothing says "welcome back".
  static bool startedEmpty();

  // Every stored key in key order, for print-prefs in scenario scripts. Keys
  // and strings are the stored bytes, which a store made elsewhere need not
  // have written as UTF-8.
  struct Entry {
    std::string key;
    bool isInt = true;
    int intValue = 0;
    std::string stringValue;
  };
  static std::vector<Entry> entries();
};

}  // namespace platform
