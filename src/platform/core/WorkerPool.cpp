/*
 * Feeds one locked queue to a fixed set of threads, which sleep while it is empty; runOne lets a
 * waiting thread take jobs from the same queue.
 */
#include "platform/core/WorkerPool.h"

#include <algorithm>

namespace platform {

// With 8 hardware threads this makes 7 workers, with 32 it makes 8, and with 0 (unknown) it makes
// 1.
WorkerPool& WorkerPool::instance() {
  // One thread is left to the main loop; eight are plenty for our jobs.
  static WorkerPool pool(std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 9) - 1);
  return pool;
}

WorkerPool::WorkerPool(std::size_t threads) {
  threads_.reserve(threads);
  for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    // Workers leave only when the queue is empty, so jobs already queued still run before the
    // joins finish.
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void WorkerPool::enqueue(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
  }
  wake_.notify_one();
}

bool WorkerPool::runOne() {
  std::function<void()> job;
  {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return false;
    job = std::move(queue_.front());
    queue_.pop_front();
  }
  // Outside the lock, so the job can submit more.
  job();
  return true;
}

void WorkerPool::work() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and nothing left to do
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    job();
  }
}

}  // namespace platform
