#pragma once
#include <sqlite3.h>

#include <filesystem>
#include <string>

// A store file made by another program: its key column allows NULL, and it
// holds text that is not UTF-8 in a key and in values, a blob, a real, a
// NUL inside a key, and a number too big for an int. Returns false when it
// could not be written.
inline bool writeForeignStore(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return false;
  const int code = sqlite3_exec(db,
                                "CREATE TABLE prefs(key TEXT UNIQUE, value);"
                                "INSERT INTO prefs VALUES(NULL, 'no key');"
                                "INSERT INTO prefs VALUES('Coins', 70);"
                                "INSERT INTO prefs VALUES('Name', CAST(x'41ff42' AS TEXT));"
                                "INSERT INTO prefs VALUES(CAST(x'4bc3' AS TEXT), 'k');"
                                "INSERT INTO prefs VALUES('Blob', x'00ff');"
                                "INSERT INTO prefs VALUES('Real', 1.5);"
                                "INSERT INTO prefs VALUES('Big', 5000000000);"
                                "INSERT INTO prefs VALUES('Low', -5000000000);"
                                "INSERT INTO prefs VALUES(CAST(x'61006200' AS TEXT), 'nul');",
                                nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return code == SQLITE_OK;
}
