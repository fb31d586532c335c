#include "platform/prefs/PreferenceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/SafeFile.h"
#include "platform/prefs/UserDirectories.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// One row per key. `value` has no declared type, so SQLite keeps the storage
// class each value was written with (INTEGER or TEXT) and a read can tell them
// apart: reading a key as the other type gives the caller's fallback, exactly
// as a missing key does.
constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelect = "SELECT value FROM prefs WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";

// How long a write waits for another running instance to finish its own
// write. Writes are single autocommit statements, so waits are short.
constexpr int kBusyTimeoutMs = 5000;

constexpr const char* kMemoryNote = "progress is kept in memory and lost when the game exits";

enum class Outcome { ok, damaged, unusable };

struct Attempt {
  Outcome outcome = Outcome::ok;
  std::string reason;
};

// What a key holds: its SQLite type (INTEGER and TEXT are ours; another
// program may have stored something else) and the value.
struct Value {
  int type = SQLITE_NULL;
  int number = 0;
  std::string text;
};

// The open connection, its cached statements and a copy of every row. Reads
// are served from the copy, kept up to date by every write: a read of the
// file costs a transaction and its file locks, several a frame on the main
// thread. The store is this process's own while it runs (a second instance's
// writes show at the next open). Guarded by `mutex`: the game uses the store
// from its main thread, but a scene prepared on a worker may read it too.
struct Store {
  sqlite3* db = nullptr;
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* upsert = nullptr;
  std::map<std::string, Value> values;  // by key, in key order
  fs::path file;
  bool opened = false;
  bool errorLogged = false;
  bool startedEmpty = true;
};

std::mutex mutex;
Store store;
std::optional<Store> aside;  // the player's, while a replay plays on its own

void disconnect() {
  sqlite3_finalize(store.select);
  sqlite3_finalize(store.upsert);
  sqlite3_close(store.db);
  store = Store{};
}

Attempt failure(int code) {
  std::string reason = store.db ? sqlite3_errmsg(store.db) : sqlite3_errstr(code);
  int primary = code & 0xff;
  bool damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
  return {damaged ? Outcome::damaged : Outcome::unusable, reason};
}

// Switching a fresh file to WAL needs it alone for a moment and, unlike other
// statements, does not wait out the busy timeout: a second instance opening
// the same new file at that moment gets SQLITE_BUSY at once. So wait here.
Attempt run(const char* sql) {
  constexpr int kPauseMs = 5;
  int code = sqlite3_exec(store.db, sql, nullptr, nullptr, nullptr);
  for (int waited = 0; (code & 0xff) == SQLITE_BUSY && waited < kBusyTimeoutMs; waited += kPauseMs) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kPauseMs));
    code = sqlite3_exec(store.db, sql, nullptr, nullptr, nullptr);
  }
  return code == SQLITE_OK ? Attempt{} : failure(code);
}

// The first row of PRAGMA quick_check is "ok" for a sound file, or the first
// problem found.
Attempt quickCheck() {
  sqlite3_stmt* check = nullptr;
  int code = sqlite3_prepare_v2(store.db, "PRAGMA quick_check(1)", -1, &check, nullptr);
  if (code == SQLITE_OK) code = sqlite3_step(check);
  Attempt result;
  if (code == SQLITE_ROW) {
    std::string verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    if (verdict != "ok") result = {Outcome::damaged, "quick_check: " + verdict};
  } else {
    result = failure(code);
  }
  sqlite3_finalize(check);
  return result;
}

Value valueOf(sqlite3_stmt* row, int column) {
  Value v;
  v.type = sqlite3_column_type(row, column);
  if (v.type == SQLITE_INTEGER) {
    // Another program may have stored a number past an int: the nearest int
    // keeps its sense (a huge purse stays huge) where the low bits would not.
    v.number =
        static_cast<int>(std::clamp<sqlite3_int64>(sqlite3_column_int64(row, column), std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
  } else if (const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column))) {
    v.text.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(row, column)));
  }
  return v;
}

Attempt loadValues() {
  sqlite3_stmt* all = nullptr;
  int code = sqlite3_prepare_v2(store.db, "SELECT key, value FROM prefs", -1, &all, nullptr);
  // A store made elsewhere may allow a NULL key; such a row is no key of ours.
  int keyless = 0;
  if (code == SQLITE_OK) {
    while ((code = sqlite3_step(all)) == SQLITE_ROW) {
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
      if (sqlite3_column_type(all, 0) == SQLITE_NULL || !key) {
        ++keyless;
        continue;
      }
      store.values[std::string(key, static_cast<std::size_t>(sqlite3_column_bytes(all, 0)))] = valueOf(all, 1);
    }
  }
  sqlite3_finalize(all);
  if (keyless > 0) Log::line("Progress store: skipped {} row(s) with no key", keyless);
  return code == SQLITE_DONE ? Attempt{} : failure(code);
}

// Opens `name` (a file, or ":memory:") into `store`, ready for reads and writes.
Attempt connect(const std::string& name) {
  int code = sqlite3_open_v2(name.c_str(), &store.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (code != SQLITE_OK) return failure(code);
  sqlite3_extended_result_codes(store.db, 1);
  sqlite3_busy_timeout(store.db, kBusyTimeoutMs);
  if (sqlite3_db_readonly(store.db, "main") == 1) return {Outcome::unusable, "the file is read-only"};
  // WAL appends each commit to the log; with synchronous=NORMAL the log is not
  // synced on every commit. A killed process still keeps every committed write
  // (the data is in the operating system's hands), and the file can never be
  // left damaged; only a power cut may lose the last few commits. FULL would
  // sync on every commit: about 8 times the cost of a write on a fast disk,
  // and milliseconds on slow flash, all on the main thread.
  for (const char* step : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL"}) {
    if (Attempt a = run(step); a.outcome != Outcome::ok) return a;
  }
  if (Attempt a = quickCheck(); a.outcome != Outcome::ok) return a;
  if (Attempt a = run(kSchema); a.outcome != Outcome::ok) return a;
  code = sqlite3_prepare_v3(store.db, kSelect, -1, SQLITE_PREPARE_PERSISTENT, &store.select, nullptr);
  if (code == SQLITE_OK) {
    code = sqlite3_prepare_v3(store.db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &store.upsert, nullptr);
  }
  // A sound database whose prefs table is not ours is moved aside like a damaged one.
  if ((code & 0xff) == SQLITE_ERROR) return {Outcome::damaged, sqlite3_errmsg(store.db)};
  return code == SQLITE_OK ? loadValues() : failure(code);
}

void openMemory() {
  disconnect();
  connect(":memory:");
  store.opened = true;
}

// Moves a damaged file aside with its write-ahead log and index, so the
// fresh store never picks up pages of the damaged one: to
// progress.sqlite.corrupt-20261222-211500, with a counter added should that
// name be taken already. Nothing already there is replaced. Where it went;
// empty, with `error` set, when it could not move.
fs::path moveAside(const fs::path& file, std::string& error) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  fs::path aside = SafeFile::moveAside(file, std::string(".corrupt-") + stamp, error);
  if (aside.empty()) return {};
  for (const char* suffix : {"-wal", "-shm"}) {
    std::string ignored;
    SafeFile::renameFresh(file.string() + suffix, aside.string() + suffix, ignored);
  }
  return aside;
}

void openFile(const fs::path& directory) {
  std::error_code error;
  fs::create_directories(directory, error);
  if (error) {
    Log::error("Progress store: cannot use directory \"{}\" ({}); {}", directory.string(), error.message(),
               kMemoryNote);
    openMemory();
    return;
  }
  fs::path file = directory / "progress.sqlite";
  Attempt attempt = connect(file.string());
  if (attempt.outcome == Outcome::damaged) {
    disconnect();
    std::string moveError;
    const fs::path aside = moveAside(file, moveError);
    if (aside.empty()) {
      Log::error("Progress store: \"{}\" is damaged ({}) and could not be moved aside ({}); {}", file.string(),
                 attempt.reason, moveError, kMemoryNote);
      openMemory();
      return;
    }
    Log::error("Progress store: \"{}\" is damaged ({}); moved it to \"{}\" and started a fresh store", file.string(),
               attempt.reason, aside.string());
    attempt = connect(file.string());
  }
  if (attempt.outcome != Outcome::ok) {
    Log::error("Progress store: cannot use \"{}\" ({}); {}", file.string(), attempt.reason, kMemoryNote);
    openMemory();
    return;
  }
  store.file = file;
  store.opened = true;
  sqlite3_stmt* count = nullptr;
  if (sqlite3_prepare_v2(store.db, "SELECT 1 FROM prefs LIMIT 1", -1, &count, nullptr) == SQLITE_OK) {
    store.startedEmpty = sqlite3_step(count) != SQLITE_ROW;
  }
  sqlite3_finalize(count);
}

// The store to use; a store used before anyone opened one keeps its values
// in memory, and says so once.
Store& ready() {
  if (!store.opened) {
    Log::line("Progress store: used before it was opened; {}", kMemoryNote);
    openMemory();
  }
  return store;
}

// One line for the first failure after opening; a store that fails once
// tends to fail on every write, and the game goes on either way.
void reportError(const char* action, const std::string& key) {
  if (store.errorLogged) return;
  store.errorLogged = true;
  std::string where = store.file.empty() ? std::string("memory") : "\"" + store.file.string() + "\"";
  Log::error("Progress store: {} \"{}\" in {} failed ({}); later store errors are not logged", action, key, where,
             store.db ? sqlite3_errmsg(store.db) : "no database");
}

void bindKey(sqlite3_stmt* statement, const std::string& key) {
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

const Value* find(const std::string& key) {
  Store& s = ready();
  auto it = s.values.find(key);
  return it == s.values.end() ? nullptr : &it->second;
}

// After a failed write the copy takes what the file holds now, if it can be
// read at all, so reads go on telling what is stored.
void reread(const std::string& key) {
  store.values.erase(key);
  if (!store.select) return;
  bindKey(store.select, key);
  if (sqlite3_step(store.select) == SQLITE_ROW) store.values[key] = valueOf(store.select, 0);
  sqlite3_reset(store.select);
  sqlite3_clear_bindings(store.select);
}

template <class Bind>
void write(const std::string& key, Value value, Bind bindValue) {
  Store& s = ready();
  if (!s.upsert) {
    reportError("saving", key);
    return reread(key);
  }
  bindKey(s.upsert, key);
  bindValue(s.upsert);
  const bool saved = sqlite3_step(s.upsert) == SQLITE_DONE;
  sqlite3_reset(s.upsert);
  sqlite3_clear_bindings(s.upsert);
  if (saved) {
    s.values[key] = std::move(value);
  } else {
    reportError("saving", key);
    reread(key);
  }
}

}  // namespace

void PreferenceStore::open(const fs::path& directory) {
  std::lock_guard lock(mutex);
  disconnect();
  openFile(directory);
}

void PreferenceStore::openInMemory() {
  std::lock_guard lock(mutex);
  openMemory();
}

void PreferenceStore::close() {
  std::lock_guard lock(mutex);
  disconnect();
  if (aside) {
    store = std::move(*aside);
    aside.reset();
    disconnect();
  }
}

void PreferenceStore::setAside() {
  std::lock_guard lock(mutex);
  if (aside) return;
  aside = std::move(store);
  store = Store{};
  openMemory();
}

void PreferenceStore::bringBack() {
  std::lock_guard lock(mutex);
  if (!aside) return;
  disconnect();
  store = std::move(*aside);
  aside.reset();
}

bool PreferenceStore::startedEmpty() {
  std::lock_guard lock(mutex);
  return store.startedEmpty;
}

fs::path PreferenceStore::path() {
  std::lock_guard lock(mutex);
  return store.file;
}

fs::path PreferenceStore::defaultDirectory() { return UserDirectories::data(); }

int PreferenceStore::getInt(const std::string& key, int fallback) {
  std::lock_guard lock(mutex);
  const Value* v = find(key);
  return v && v->type == SQLITE_INTEGER ? v->number : fallback;
}

void PreferenceStore::setInt(const std::string& key, int value) {
  std::lock_guard lock(mutex);
  write(key, Value{SQLITE_INTEGER, value, {}}, [&](sqlite3_stmt* statement) { sqlite3_bind_int(statement, 2, value); });
}

std::string PreferenceStore::getString(const std::string& key, const std::string& fallback) {
  std::lock_guard lock(mutex);
  const Value* v = find(key);
  return v && v->type == SQLITE_TEXT ? v->text : fallback;
}

void PreferenceStore::setString(const std::string& key, const std::string& value) {
  std::lock_guard lock(mutex);
  write(key, Value{SQLITE_TEXT, 0, value}, [&](sqlite3_stmt* statement) {
    sqlite3_bind_text(statement, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
  });
}

bool PreferenceStore::hasKey(const std::string& key) {
  std::lock_guard lock(mutex);
  return find(key) != nullptr;
}

}  // namespace platform

namespace platform {

std::vector<PreferenceStore::Entry> PreferenceStore::entries() {
  std::lock_guard lock(mutex);
  std::vector<Entry> all;
  for (const auto& [key, value] : ready().values) {
    all.push_back({key, value.type == SQLITE_INTEGER, value.number, value.text});
  }
  return all;
}

}  // namespace platform
