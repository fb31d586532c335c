/*
 * Checks what the store does when its file or directory can't be used. Damaged or foreign files
 * are written first, then PreferenceStore::open has to move them aside, log one message and go on
 * with an empty store in the usual place. Helpers produce the damage and find the copies set
 * aside. The last tests cover a directory that can't be created and a table that vanishes while
 * the store is open, where calls must go on without throwing or flooding the log.
 */
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <regex>

#include "platform/prefs/StoreTest.h"

using platform::PreferenceStore;
namespace fs = std::filesystem;

namespace {

using RecoveryTest = StoreTest;

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::string& bytes, std::streamoff at = 0) {
  // Opening for both reading and writing keeps existing content, so bytes outside the written
  // range survive. It fails when the file is missing, and the second open then creates it.
  std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
  if (!out) out.open(path, std::ios::binary | std::ios::out);
  out.seekp(at);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string noise(size_t size) {
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 random(7);
  std::string bytes(size, '\0');
  for (char& b : bytes) b = static_cast<char>(random());
  return bytes;
}

// A real store of many pages, closed so that everything sits in the main file.
void fillStore(const fs::path& dir) {
  PreferenceStore::open(dir);
  for (int i = 0; i < 3000; ++i) {
    // About 300,000 bytes of values, enough that cutting or overwriting part of the file hits
    // stored rows. The letter cycles with i: key27 holds 100 times "b".
    PreferenceStore::setString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
  }
  PreferenceStore::close();
}

std::vector<fs::path> asideFiles(const fs::path& dir) {
  std::vector<fs::path> found;
  // Date and time digits must end the name; a copy with anything after them does not match.
  std::regex name(R"(progress\.sqlite\.corrupt-\d{8}-\d{6})");
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (std::regex_match(entry.path().filename().string(), name)) found.push_back(entry.path());
  }
  return found;
}

struct Damage {
  const char* name;
  std::function<void(const fs::path& dir, const fs::path& file)> apply;
};

// The noise in "overwritten pages" starts at byte 8192 and spares SQLite's 100-byte header, so the
// file still looks like a database at first. "overwritten header" does the reverse and leaves the
// pages behind the header whole.
const std::vector<Damage> kDamages = {
    {"garbage bytes", [](const fs::path&, const fs::path& file) { writeBytes(file, noise(8192)); }},
    {"text file", [](const fs::path&, const fs::path& file) { writeBytes(file, "Coins=500\n"); }},
    {"truncated database",
     [](const fs::path& dir, const fs::path& file) {
       fillStore(dir);
       fs::resize_file(file, fs::file_size(file) / 2);
     }},
    {"overwritten pages",
     [](const fs::path& dir, const fs::path& file) {
       fillStore(dir);
       writeBytes(file, noise(16384), 8192);
     }},
    {"overwritten header",
     [](const fs::path& dir, const fs::path& file) {
       fillStore(dir);
       writeBytes(file, noise(100));
     }},
};

TEST_F(RecoveryTest, DamagedFileIsMovedAsideAndPlayStartsFresh) {
  for (const auto& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    // The rounds share one directory, so copies and messages from the previous damage have to go
    // before the counts below mean anything.
    fs::remove_all(dir);
    fs::create_directories(dir);
    logs.clear();
    damage.apply(dir, file());
    // Taken before open, as the file at this path is a new one afterwards.
    std::string damagedBytes = readBytes(file());

    PreferenceStore::open(dir);

    auto aside = asideFiles(dir);
    ASSERT_EQ(aside.size(), 1u);
    // Compared inside EXPECT_TRUE so that a mismatch doesn't print the binary content.
    EXPECT_TRUE(readBytes(aside[0]) == damagedBytes);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("is damaged"), std::string::npos) << logs[0];
    EXPECT_NE(logs[0].find(file().string()), std::string::npos) << logs[0];
    EXPECT_NE(logs[0].find(aside[0].string()), std::string::npos) << logs[0];

    EXPECT_EQ(PreferenceStore::path(), file());
    // Rows that might still be readable in the damaged file are not carried over.
    EXPECT_FALSE(PreferenceStore::hasKey("key1"));
    PreferenceStore::setInt("Coins", 150);
    PreferenceStore::close();
    PreferenceStore::open(dir);
    EXPECT_EQ(PreferenceStore::getInt("Coins"), 150);
    // Still the one message from the first open: the replacement file is sound and is not moved
    // aside in turn.
    EXPECT_EQ(logs.size(), 1u);
    PreferenceStore::close();
  }
}

TEST_F(RecoveryTest, ForeignDatabaseIsMovedAsideIntact) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
  // A valid database with a table of the expected name but other columns, so the store has to look
  // at the table's shape and not just at whether SQLite can open the file.
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs(name, score); INSERT INTO prefs VALUES('x', 7)", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  PreferenceStore::open(dir);
  PreferenceStore::setInt("Coins", 10);
  PreferenceStore::close();

  ASSERT_EQ(logs.size(), 1u);
  EXPECT_NE(logs[0].find("is damaged"), std::string::npos) << logs[0];
  auto aside = asideFiles(dir);
  ASSERT_EQ(aside.size(), 1u);
  ASSERT_EQ(sqlite3_open(aside[0].c_str(), &db), SQLITE_OK);
  sqlite3_stmt* row = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT score FROM prefs WHERE name = 'x'", -1, &row, nullptr), SQLITE_OK);
  // The row is still readable in the moved file, so its data was not altered on the way.
  ASSERT_EQ(sqlite3_step(row), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(row, 0), 7);
  sqlite3_finalize(row);
  sqlite3_close(db);
}

TEST_F(RecoveryTest, RepeatedDamageKeepsEveryCopy) {
  writeBytes(file(), noise(4096));
  PreferenceStore::open(dir);
  PreferenceStore::close();
  // Overwrites the front of the fresh store made by the open above; the file is not shortened.
  writeBytes(file(),
             "not a database either, and long enough to have a header of its own......."
             "...............................");
  PreferenceStore::open(dir);
  EXPECT_EQ(logs.size(), 2u);
  // Both copies are kept, even when both moves fall in the same second.
  size_t copies = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    // Matches by prefix and not with asideFiles, so a copy counts even if its name goes on after
    // the time.
    if (entry.path().filename().string().starts_with("progress.sqlite.corrupt-")) ++copies;
  }
  EXPECT_EQ(copies, 2u);
}

TEST_F(RecoveryTest, UnusableDirectoryGivesAWorkingStoreInMemory) {
  // A directory under a regular file can never be made, even by root.
  writeBytes(dir / "plainfile", "x");
  fs::path unusable = dir / "plainfile" / "sub";

  PreferenceStore::open(unusable);

  ASSERT_EQ(logs.size(), 1u);
  EXPECT_NE(logs[0].find(unusable.string()), std::string::npos) << logs[0];
  EXPECT_NE(logs[0].find("in memory"), std::string::npos) << logs[0];
  EXPECT_TRUE(PreferenceStore::path().empty());
  PreferenceStore::setInt("Coins", 20);
  PreferenceStore::setString("UnlockWithVideo", "true");
  EXPECT_EQ(PreferenceStore::getInt("Coins"), 20);
  EXPECT_EQ(PreferenceStore::getString("UnlockWithVideo"), "true");
  // Once the store has fallen back to memory, reads and writes add no further messages.
  EXPECT_EQ(logs.size(), 1u);
}

TEST_F(RecoveryTest, LaterErrorsAreLoggedOnceAndNeverThrow) {
  PreferenceStore::open(dir);
  PreferenceStore::setInt("Coins", 1);
  // Another program pulls the table away under the open store.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
  // The open store keeps its connection, so it learns of the missing table when a write fails.
  ASSERT_EQ(sqlite3_exec(other, "DROP TABLE prefs", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);

  for (int i = 0; i < 10; ++i) {
    PreferenceStore::setInt("Coins", i);
    PreferenceStore::setString("UnlockWithVideo", "true");
    // Neither the 1 stored earlier nor the value just refused is returned: after a failed write
    // the key reads as absent.
    EXPECT_EQ(PreferenceStore::getInt("Coins", -1), -1);
  }
  // Twenty writes fail in the loop, and the one message names "Coins", the key of the first.
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_NE(logs[0].find("\"Coins\""), std::string::npos) << logs[0];
  EXPECT_NE(logs[0].find(file().string()), std::string::npos) << logs[0];
}

}  // namespace
