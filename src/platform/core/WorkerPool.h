#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace platform {

// The one pool of worker threads for every background job (scene data,
// sounds, pictures). Sized to the machine once, on first use.
//
// A job may submit jobs of its own and wait for them: wait() runs queued jobs
// on the waiting thread until the awaited one is done, so a pool whose every
// worker waits never deadlocks.
class WorkerPool {
 public:
  static WorkerPool& instance();

  explicit WorkerPool(std::size_t threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  template <class Job>
  auto submit(Job job) -> std::future<std::invoke_result_t<Job>> {
    using Result = std::invoke_result_t<Job>;
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(job));
    std::future<Result> result = task->get_future();
    enqueue([task] { (*task)(); });
    return result;
  }

  template <class Future>
  decltype(auto) wait(Future& future) {
    while (future.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      if (!runOne()) future.wait_for(std::chrono::milliseconds(1));
    }
    return future.get();
  }

  std::size_t threadCount() const { return threads_.size(); }

 private:
  void enqueue(std::function<void()> job);
  bool runOne();  // runs one queued job here; false if none was queued
  void work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  std::vector<std::thread> threads_;
  bool stopping_ = false;
};

}  // namespace platform
