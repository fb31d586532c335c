/*
 * Drives coroutines and timed calls from one table of tasks, with separate queues that hold only
 * their ids. tick() collects the due ids, runs them and queues again whatever goes on waiting.
 * Killing only marks a task; compact() destroys it once nothing is running, so a task may stop
 * itself or others midway.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace platform {

namespace {
// Sums of frame times drift by a few ulps; a wait of exactly n frames should
// not take n + 1.
constexpr double kSlack = 1e-7;
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle handle) const noexcept {
  handle.promise().waitFrame = false;
  // At time 2.0 a wait of 0.5 is due at 2.4999999, so a clock that sums to 2.49999999 still
  // resumes it.
  handle.promise().resumeAt = Time::time() + seconds - kSlack;
}

Scheduler::~Scheduler() { clear(); }

TaskId Scheduler::start(Behaviour& owner, Routine routine) {
  const TaskId id = nextId_++;
  Task& task = tasks_.emplace(id, Task{&owner, routine.release(), {}, 0.0, -1.0f}).first->second;
  resume(id, task);
  return id;
}

TaskId Scheduler::invoke(Behaviour& owner, std::function<void()> call, float delay, float period) {
  const TaskId id = nextId_++;
  Task& task =
      tasks_.emplace(id, Task{&owner, {}, std::move(call), Time::time() + delay - kSlack, period}).first->second;
  queue(id, task);
  return id;
}

void Scheduler::queue(TaskId id, const Task& task) {
  if (!task.routine) {
    timed_.push({task.at, id});
  } else if (task.routine.promise().waitFrame) {
    nextFrame_.push_back(id);
  } else {
    timed_.push({task.routine.promise().resumeAt, id});
  }
}

void Scheduler::resume(TaskId id, Task& task) {
  const Routine::Handle handle = task.routine;
  // The routine may stop its own owner while it runs; depth_ keeps its frame and task alive until
  // compact() below.
  ++depth_;
  handle.resume();
  --depth_;
  if (handle.done()) {
    kill(id, task);
  } else if (!task.dead) {
    queue(id, task);
  }
  compact();
}

void Scheduler::tick() {
  const double now = Time::time();
  // Gathered before any runs: tasks started or re-queued during the tick wait a frame.
  std::vector<TaskId> due;
  due.swap(nextFrame_);
  while (!timed_.empty() && timed_.top().at <= now) {
    due.push_back(timed_.top().id);
    timed_.pop();
  }
  // By id, not due time: if task 7 was due at 1.00 and task 3 at 1.01, a tick at 1.02 runs 3
  // first.
  std::sort(due.begin(), due.end());
  ++depth_;
  for (TaskId id : due) {
    auto it = tasks_.find(id);
    // A kill leaves the queues alone, so ids of stopped tasks turn up here and are dropped.
    if (it == tasks_.end() || it->second.dead) continue;
    Task& task = it->second;
    if (task.routine) {
      resume(id, task);
      continue;
    }
    if (task.period < 0.0f) {
      kill(id, task);
    } else {
      // Counted from the last due time, not from now, so lateness does not add up: a period of 0.5
      // due at 1.0 and run at 1.2 is next due at 1.5. The minimum keeps a zero period advancing.
      task.at += std::max(task.period, 1e-4f);
      queue(id, task);
    }
    task.call();  // the node outlives the call: nothing is erased while depth_ > 0
  }
  --depth_;
  compact();
}

void Scheduler::kill(TaskId id, Task& task) {
  if (task.dead) return;
  task.dead = true;
  dead_.push_back(id);
}

void Scheduler::compact() {
  if (depth_ > 0) return;
  // Ending a routine runs its locals' destructors, which may kill more.
  while (!dead_.empty()) {
    std::vector<TaskId> gone;
    gone.swap(dead_);
    for (TaskId id : gone) {
      auto it = tasks_.find(id);
      if (it->second.routine) it->second.routine.destroy();
      tasks_.erase(it);
    }
  }
}

void Scheduler::stopRoutines(const Behaviour& owner) {
  for (auto& [id, task] : tasks_) {
    if (task.owner == &owner && task.routine) kill(id, task);
  }
  compact();
}

void Scheduler::stopAll(const Behaviour& owner) {
  for (auto& [id, task] : tasks_) {
    if (task.owner == &owner) kill(id, task);
  }
  compact();
}

void Scheduler::clear() {
  for (auto& [id, task] : tasks_) kill(id, task);
  compact();
}

// Killed tasks still sit in tasks_ until compact() erases them.
std::size_t Scheduler::pending() const { return tasks_.size() - dead_.size(); }

}  // namespace platform
