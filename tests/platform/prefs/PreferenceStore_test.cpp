/*
 * Tests PreferenceStore itself: what it persists, what it keeps in memory, and how typed reads
 * fall back. The store is one static object, so a test works by opening it, writing, then closing
 * or reopening it to see what reached the file. Where the file's own state matters, a separate
 * SQLite connection inspects or changes it behind the store's back. The logs collected by the
 * fixture show whether the store reported trouble. DefaultDirectoryTest stands apart: it opens no
 * store and varies environment variables instead.
 */
#include <sqlite3.h>

#include <climits>
#include <cstdlib>
#include <optional>

#include "platform/prefs/StoreTest.h"

using platform::PreferenceStore;
namespace fs = std::filesystem;

namespace {

using PreferenceStoreTest = StoreTest;

struct TextCase {
  std::string key;
  std::string value;
};

// Keys and values that break careless handling: text outside ASCII, quotes, SQL fragments and an
// embedded NUL. The NUL value is built with an explicit length of 3, as a plain literal would end
// after the "a".
const std::vector<TextCase> kTexts = {
    {"plain", "true"},
    {"empty", ""},
    {"", "an empty key"},
    {"unicode", "Автобус 🚌 Ünïcødé 軍用"},
    {"quotes", "it's \"quoted\" and 'single'"},
    {"inject'); DROP TABLE prefs; --", "x'); DELETE FROM prefs; --"},
    {"nul", std::string("a\0b", 3)},
};

// Includes both ends of the int range, so a narrowing or sign error in storage would show.
const std::vector<int> kInts = {0, 1, -1, 20, 500, INT_MAX, INT_MIN};

TEST_F(PreferenceStoreTest, OpensFileInWriteAheadMode) {
  // Neither "nested" nor "deeper" has been made by this test, so open has to create the whole
  // chain of directories.
  PreferenceStore::open(dir / "nested" / "deeper");
  EXPECT_EQ(PreferenceStore::path(), dir / "nested" / "deeper" / "progress.sqlite");
  PreferenceStore::setInt("Coins", 5);
  PreferenceStore::close();

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "nested" / "deeper" / "progress.sqlite").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* mode = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &mode, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
  // The text belongs to the statement, so it is compared before the statement is finalized.
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal");
  sqlite3_finalize(mode);
  sqlite3_close(db);
  EXPECT_TRUE(logs.empty());
}

// Reads come from the store's own copy of the rows: what another program
// writes to the file meanwhile shows from the next open, and a value another
// program stored in a type of its own reads as the fallback either way.
TEST_F(PreferenceStoreTest, ReadsComeFromTheCopyMadeAtOpenAndKeptByWrites) {
  PreferenceStore::open(dir);
  PreferenceStore::setInt("Coins", 5);
  PreferenceStore::setString("UnlockWithVideo", "false");
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "progress.sqlite").c_str(), &other), SQLITE_OK);
  // Changes a row the store already holds and adds one with a floating-point value, a type for
  // which the store has no setter.
  ASSERT_EQ(sqlite3_exec(other,
                         "UPDATE prefs SET value = 9 WHERE key = 'Coins';"
                         "INSERT INTO prefs VALUES('Speed', 2.5)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(other);
  // The file now says 9, but the store still answers from its copy.
  EXPECT_EQ(PreferenceStore::getInt("Coins"), 5);
  EXPECT_FALSE(PreferenceStore::hasKey("Speed"));

  // Opening again without a close replaces the copy with the file's rows.
  PreferenceStore::open(dir);
  EXPECT_EQ(PreferenceStore::getInt("Coins"), 9);
  EXPECT_EQ(PreferenceStore::getString("UnlockWithVideo"), "false");
  EXPECT_TRUE(PreferenceStore::hasKey("Speed"));
  // The key exists, yet 2.5 is neither an int nor a string to the store: nothing is rounded or
  // turned into text.
  EXPECT_EQ(PreferenceStore::getInt("Speed", -1), -1);
  EXPECT_EQ(PreferenceStore::getString("Speed", "none"), "none");
  PreferenceStore::setInt("Coins", 12);
  PreferenceStore::open(dir);
  EXPECT_EQ(PreferenceStore::getInt("Coins"), 12);
  EXPECT_TRUE(logs.empty());
}

TEST_F(PreferenceStoreTest, StringsRoundTripAndSurviveReopen) {
  PreferenceStore::open(dir);
  for (const auto& c : kTexts) PreferenceStore::setString(c.key, c.value);
  // The first pass reads within the same session; the pass after reopening shows that the file
  // holds the same bytes.
  for (const auto& c : kTexts) EXPECT_EQ(PreferenceStore::getString(c.key, "fallback"), c.value);

  PreferenceStore::close();
  PreferenceStore::open(dir);
  for (const auto& c : kTexts) {
    EXPECT_TRUE(PreferenceStore::hasKey(c.key)) << c.key;
    EXPECT_EQ(PreferenceStore::getString(c.key, "fallback"), c.value) << c.key;
  }
  // Near-miss keys stay apart: keys are bound, never spliced into the SQL.
  EXPECT_FALSE(PreferenceStore::hasKey("inject"));
  EXPECT_TRUE(logs.empty());
}

TEST_F(PreferenceStoreTest, IntsRoundTripAndSurviveReopen) {
  PreferenceStore::open(dir);
  for (size_t i = 0; i < kInts.size(); ++i) PreferenceStore::setInt("int" + std::to_string(i), kInts[i]);
  PreferenceStore::close();
  PreferenceStore::open(dir);
  for (size_t i = 0; i < kInts.size(); ++i) {
    // 12345 is not in kInts, so a lost key can't look like a correct result.
    EXPECT_EQ(PreferenceStore::getInt("int" + std::to_string(i), 12345), kInts[i]);
  }
}

TEST_F(PreferenceStoreTest, LastWriteWinsAndWrongTypeReadsAsFallback) {
  PreferenceStore::open(dir);
  PreferenceStore::setInt("k", 1);
  PreferenceStore::setInt("k", 2);
  EXPECT_EQ(PreferenceStore::getInt("k", -1), 2);
  // The key is present but holds an int, and the int is not formatted as text.
  EXPECT_EQ(PreferenceStore::getString("k", "fallback"), "fallback");

  // A write of the other type replaces the row, type included, so the int 2 is gone.
  PreferenceStore::setString("k", "7");
  EXPECT_EQ(PreferenceStore::getString("k", "fallback"), "7");
  // The string "7" is not parsed into a number.
  EXPECT_EQ(PreferenceStore::getInt("k", -1), -1);
}

TEST_F(PreferenceStoreTest, MissingKeyReadsAsFallbackAndIsNotWritten) {
  PreferenceStore::open(dir);
  EXPECT_FALSE(PreferenceStore::hasKey("rateus"));
  EXPECT_EQ(PreferenceStore::getInt("rateus"), 0);
  EXPECT_EQ(PreferenceStore::getInt("rateus", 9), 9);
  EXPECT_EQ(PreferenceStore::getString("UnlockWithVideo"), "");
  // Asked again after the reads, because a getter that saved its fallback would have created the
  // key by now.
  EXPECT_FALSE(PreferenceStore::hasKey("rateus"));
  EXPECT_FALSE(PreferenceStore::hasKey("UnlockWithVideo"));
}

TEST_F(PreferenceStoreTest, InMemoryStoreKeepsValuesUntilClosed) {
  PreferenceStore::openInMemory();
  EXPECT_TRUE(PreferenceStore::path().empty());
  PreferenceStore::setInt("Coins", 40);
  PreferenceStore::setString("UnlockWithVideo", "true");
  EXPECT_EQ(PreferenceStore::getInt("Coins"), 40);
  EXPECT_EQ(PreferenceStore::getString("UnlockWithVideo"), "true");
  EXPECT_TRUE(logs.empty());

  // A second in-memory store starts blank; nothing carries over from the one it replaces.
  PreferenceStore::openInMemory();
  EXPECT_FALSE(PreferenceStore::hasKey("Coins"));
}

TEST_F(PreferenceStoreTest, AStoreSetAsideIsUntouchedAndComesBack) {
  PreferenceStore::open(dir);
  PreferenceStore::setInt("Coins", 120);
  PreferenceStore::setAside();
  EXPECT_TRUE(PreferenceStore::path().empty()) << "a store of its own, in memory";
  // The store in use while the other is aside starts without the 120.
  EXPECT_EQ(PreferenceStore::getInt("Coins", -1), -1);
  PreferenceStore::setInt("Coins", 9000);
  PreferenceStore::setString("UnlockWithVideo", "true");
  // Drops the temporary store with its 9000 and its string, and makes the file's store current
  // again.
  PreferenceStore::bringBack();
  EXPECT_EQ(PreferenceStore::path(), file());
  EXPECT_EQ(PreferenceStore::getInt("Coins"), 120);
  EXPECT_FALSE(PreferenceStore::hasKey("UnlockWithVideo"));
  PreferenceStore::setInt("Coins", 130);  // still the open file
  PreferenceStore::close();
  PreferenceStore::open(dir);
  // Reading 130 from the file proves that writes after bringBack reach the disk and not just
  // memory.
  EXPECT_EQ(PreferenceStore::getInt("Coins"), 130);
  EXPECT_FALSE(PreferenceStore::hasKey("UnlockWithVideo"));
}

TEST_F(PreferenceStoreTest, UseBeforeOpenSaysSoOnceAndKeepsValuesInMemory) {
  PreferenceStore::setInt("Coins", 3);
  EXPECT_EQ(PreferenceStore::getInt("Coins"), 3);
  PreferenceStore::setString("fb", "x");
  // Three calls came before any open, and only the first one is reported.
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_NE(logs[0].find("used before it was opened"), std::string::npos) << logs[0];
  EXPECT_TRUE(PreferenceStore::path().empty());
}

// Saves and restores the two variables around the test. They belong to the whole process, so a
// value left behind would leak into tests run later.
class DefaultDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
      const char* value = std::getenv(name);
      // An unset variable is kept as nullopt, distinct from one set to an empty string, because
      // TearDown has to unset the former and restore the latter.
      saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(DefaultDirectoryTest, FollowsXdgDataHomeThenHome) {
  struct Case {
    // nullopt stands for an unset variable.
    std::optional<std::string> dataHome;
    std::string expected;
  };
  // An absolute XDG_DATA_HOME is the one case that is used. Unset, empty and relative values lead
  // to the directory under HOME.
  const std::vector<Case> cases = {
      {"/data/xdg", "/data/xdg/shuttle-duty"},
      {std::nullopt, "/home/player/.local/share/shuttle-duty"},
      {"", "/home/player/.local/share/shuttle-duty"},
      {"relative/dir", "/home/player/.local/share/shuttle-duty"},
  };
  // Fixed so that the expected paths don't depend on who runs the test.
  setenv("HOME", "/home/player", 1);
  for (const auto& c : cases) {
    if (c.dataHome) {
      setenv("XDG_DATA_HOME", c.dataHome->c_str(), 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(PreferenceStore::defaultDirectory(), fs::path(c.expected)) << (c.dataHome ? *c.dataHome : "(unset)");
  }
}

}  // namespace

namespace {

TEST_F(PreferenceStoreTest, EntriesListEveryKeyInOrderWithItsType) {
  PreferenceStore::openInMemory();
  PreferenceStore::setInt("Coins", 520);
  // Written before SelectedMode but listed after it, so the order checked below is that of the
  // keys and not of the writes.
  PreferenceStore::setString("UnlockWithVideo", "false");
  PreferenceStore::setInt("SelectedMode", 1);
  const auto all = PreferenceStore::entries();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].key, "Coins");
  EXPECT_TRUE(all[0].isInt);
  EXPECT_EQ(all[0].intValue, 520);
  EXPECT_EQ(all[1].key, "SelectedMode");
  EXPECT_EQ(all[2].key, "UnlockWithVideo");
  EXPECT_FALSE(all[2].isInt);
  EXPECT_EQ(all[2].stringValue, "false");
}

}  // namespace

TEST_F(PreferenceStoreTest, StartedEmptyOnlyForAStoreWithoutKeys) {
  using platform::PreferenceStore;
  PreferenceStore::open(dir);
  // The answer is settled at open and kept for the session, so it still holds after the write
  // below. The next open finds the "Coins" row and answers false.
  EXPECT_TRUE(PreferenceStore::startedEmpty());
  PreferenceStore::setInt("Coins", 5);
  EXPECT_TRUE(PreferenceStore::startedEmpty()) << "a write in this run does not change how it started";
  PreferenceStore::close();
  PreferenceStore::open(dir);
  EXPECT_FALSE(PreferenceStore::startedEmpty());
}
