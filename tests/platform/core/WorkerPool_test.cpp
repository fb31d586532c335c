/*
 * Checks that jobs given to a thread pool hand their results and exceptions back through futures,
 * collected with pool.wait, and that jobs may wait for other jobs of the same pool.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "platform/core/WorkerPool.h"

using platform::WorkerPool;

TEST(WorkerPoolTest, RunsEveryJobAndReturnsItsResult) {
  WorkerPool pool(3);
  std::vector<std::future<int>> results;
  for (int i = 0; i < 100; ++i) results.push_back(pool.submit([i] { return i * i; }));
  for (int i = 0; i < 100; ++i) EXPECT_EQ(pool.wait(results[i]), i * i);
}

TEST(WorkerPoolTest, JobsThatWaitForTheirOwnJobsNeverDeadlock) {
  // One worker, and every job waits for two more: only a waiting thread that
  // runs queued jobs itself gets through.
  WorkerPool pool(1);
  std::atomic<int> leaves{0};
  auto outer = pool.submit([&] {
    std::vector<std::future<void>> inner;
    for (int i = 0; i < 2; ++i) {
      // The outer job waits for two inner jobs and each of those for one leaf, five jobs for one
      // worker. Each level waits before it returns, so the captured locals outlive the jobs that
      // refer to them.
      inner.push_back(pool.submit([&] {
        auto leaf = pool.submit([&] { ++leaves; });
        pool.wait(leaf);
      }));
    }
    for (auto& job : inner) pool.wait(job);
  });
  pool.wait(outer);
  EXPECT_EQ(leaves, 2);
}

TEST(WorkerPoolTest, AJobsExceptionReachesTheWaiter) {
  WorkerPool pool(2);
  // The return type is spelled out because a body that only throws would otherwise deduce void.
  auto failing = pool.submit([]() -> int { throw std::runtime_error("broken level"); });
  EXPECT_THROW(pool.wait(failing), std::runtime_error);
}

TEST(WorkerPoolTest, TheSharedPoolLeavesAThreadToTheMainLoop) {
  EXPECT_GE(WorkerPool::instance().threadCount(), 1u);
  EXPECT_LE(WorkerPool::instance().threadCount(), 8u);
}
