/*
 * Puts the store's file under stress from other processes: one writer killed in mid-run, and two
 * writers started together. Children are forked and use the store on their own; they report
 * through a pipe or an exit code, since their memory, logs included, is not shared with the
 * parent. The parent opens the store only after the children have ended, and then checks the file
 * for what they wrote.
 */
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/prefs/StoreTest.h"

using platform::PreferenceStore;

namespace {

using ProcessTest = StoreTest;

// Runs `body` in a child process that ends with its result as exit code.
// The parent's store must be closed first: a connection never crosses fork.
pid_t spawn(const std::function<int()>& body) {
  // The child leaves through _exit, which skips exit handlers and static destructors, so it can't
  // run the test framework's shutdown a second time.
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  return pid;
}

int exitCode(pid_t pid) {
  int status = 0;
  // Waits for the child to end; a child stopped by a signal has no exit code and gives -1.
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The quotes make the text sensitive to faulty SQL quoting, and the number lets a reader tell
// which write it came from.
std::string textFor(int i) { return "value " + std::to_string(i) + " 'quoted'"; }

TEST_F(ProcessTest, KilledWriterLeavesEveryConfirmedWrite) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  pid_t child = spawn([&] {
    close(pipeEnds[0]);
    PreferenceStore::open(dir);
    for (int i = 0; i < 1000000; ++i) {
      PreferenceStore::setInt("int" + std::to_string(i), i);
      PreferenceStore::setString("text" + std::to_string(i), textFor(i));
      PreferenceStore::setInt("Coins", i);
      // Sent after the three writes for i have returned, so a number in the pipe means that those
      // writes count as confirmed.
      if (write(pipeEnds[1], &i, sizeof i) != sizeof i) return 1;
    }
    return 0;
  });
  ASSERT_GT(child, 0);
  // The parent must give up its write end, or the read loop after the kill would wait forever
  // instead of reaching end of file.
  close(pipeEnds[1]);

  int confirmed = -1;
  int received = 0;
  // Stops once report 2000 has arrived, while the child is normally still far from its last round.
  while (received < 2000 && read(pipeEnds[0], &received, sizeof received) == sizeof received) {
    confirmed = received;
  }
  kill(child, SIGKILL);
  // Reports already in the pipe were confirmed before the kill.
  while (read(pipeEnds[0], &received, sizeof received) == sizeof received) confirmed = received;
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // Makes sure the child was cut off by the signal and did not finish or fail first.
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_GE(confirmed, 2000);

  PreferenceStore::open(dir);
  EXPECT_TRUE(logs.empty()) << logs.front();
  EXPECT_EQ(PreferenceStore::path(), file());
  // May exceed the last report: the child can be killed after storing the next "Coins" but before
  // sending its number.
  EXPECT_GE(PreferenceStore::getInt("Coins", -1), confirmed);
  int lost = 0;
  for (int i = 0; i <= confirmed; ++i) {
    if (PreferenceStore::getInt("int" + std::to_string(i), -1) != i ||
        PreferenceStore::getString("text" + std::to_string(i)) != textFor(i)) {
      ++lost;
    }
  }
  EXPECT_EQ(lost, 0) << "of " << confirmed + 1 << " confirmed writes";
}

TEST_F(ProcessTest, TwoProcessesWritingAtOnceCorruptNothing) {
  constexpr int kWrites = 400;
  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  // Each writer waits at the gate, so both open the fresh file and write at once.
  auto writer = [&](int id) {
    return [&, id] {
      // Each child inherits a write end of the gate and closes it here; otherwise the gate would
      // never open for either.
      close(gate[1]);
      char c;
      // Nothing is ever written to the pipe. The read returns 0 when the last write end is closed,
      // which is the signal to start.
      if (read(gate[0], &c, 1) != 0) return 2;
      PreferenceStore::open(dir);
      std::string prefix = "w" + std::to_string(id) + "-";
      for (int i = 0; i < kWrites; ++i) {
        PreferenceStore::setInt(prefix + std::to_string(i), i);
        PreferenceStore::setString("shared", prefix + std::to_string(i));
        if (PreferenceStore::getInt(prefix + std::to_string(i), -1) != i) return 3;
      }
      PreferenceStore::close();
      // The exit code tells failures apart: 2 for the gate, 3 for a value not read back, 4 for a
      // logged message.
      return logs.empty() ? 0 : 4;
    };
  };
  pid_t first = spawn(writer(1));
  pid_t second = spawn(writer(2));
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  close(gate[0]);
  // Closes the parent's write end, which lets both writers go.
  close(gate[1]);
  EXPECT_EQ(exitCode(first), 0);
  EXPECT_EQ(exitCode(second), 0);

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* check = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
  // SQLite answers with the single row "ok" when the check finds no problem.
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
  sqlite3_finalize(check);
  sqlite3_close(db);

  PreferenceStore::open(dir);
  EXPECT_TRUE(logs.empty());
  for (int id : {1, 2}) {
    for (int i = 0; i < kWrites; ++i) {
      std::string key = "w" + std::to_string(id) + "-" + std::to_string(i);
      EXPECT_EQ(PreferenceStore::getInt(key, -1), i) << key;
    }
  }
  std::string last = PreferenceStore::getString("shared");
  // Both processes overwrite this key, and whichever wrote last did so in its final round, so the
  // number is 399 with either prefix.
  EXPECT_TRUE(last == "w1-" + std::to_string(kWrites - 1) || last == "w2-" + std::to_string(kWrites - 1)) << last;
}

}  // namespace
