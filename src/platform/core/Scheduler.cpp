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
  handle.promise().resumeAt = Time::time() + seconds - kSlack;
}

Scheduler::~Scheduler() { clear(); }

TaskId Scheduler::start(Behaviour& owner, Routine routine) {
  const TaskId id = nextId_++;
  tasks_.push_back(Task{id, &owner, routine.release(), {}, 0.0, -1.0f});
  resume(tasks_.size() - 1);
  return id;
}

TaskId Scheduler::invoke(Behaviour& owner, std::function<void()> call, float delay, float period) {
  Task task{nextId_++, &owner, {}, std::move(call), Time::time() + delay - kSlack, period};
  const TaskId id = task.id;
  tasks_.push_back(std::move(task));
  return id;
}

void Scheduler::resume(std::size_t index) {
  // tasks_ may grow while the routine runs, so hold the handle, not a reference.
  Routine::Handle handle = tasks_[index].routine;
  const TaskId id = tasks_[index].id;
  tasks_[index].running = true;
  ++depth_;
  handle.resume();
  --depth_;
  auto it = std::find_if(tasks_.begin(), tasks_.end(), [id](const Task& t) { return t.id == id; });
  it->running = false;
  if (handle.done()) it->dead = true;
  if (depth_ == 0) compact();
}

void Scheduler::tick() {
  const double now = Time::time();
  const std::size_t count = tasks_.size();  // tasks started during the tick wait a frame
  ++depth_;
  for (std::size_t i = 0; i < count; ++i) {
    if (tasks_[i].dead || tasks_[i].running) continue;
    if (tasks_[i].routine) {
      const auto& promise = tasks_[i].routine.promise();
      if (!promise.waitFrame && now < promise.resumeAt) continue;
      resume(i);
    } else if (now >= tasks_[i].at) {
      auto call = tasks_[i].call;  // the call may add tasks
      if (tasks_[i].period < 0.0f) {
        tasks_[i].dead = true;
      } else {
        tasks_[i].at += std::max(tasks_[i].period, 1e-4f);
      }
      call();
    }
  }
  --depth_;
  compact();
}

void Scheduler::compact() {
  if (depth_ > 0) return;
  auto keep = std::stable_partition(tasks_.begin(), tasks_.end(), [](const Task& t) { return !t.dead; });
  for (auto it = keep; it != tasks_.end(); ++it) {
    if (it->routine) it->routine.destroy();
  }
  tasks_.erase(keep, tasks_.end());
}

void Scheduler::stopRoutines(const Behaviour& owner) {
  for (Task& t : tasks_) {
    if (t.owner == &owner && t.routine) t.dead = true;
  }
  compact();
}

void Scheduler::stopAll(const Behaviour& owner) {
  for (Task& t : tasks_) {
    if (t.owner == &owner) t.dead = true;
  }
  compact();
}

void Scheduler::clear() {
  for (Task& t : tasks_) t.dead = true;
  compact();
}

std::size_t Scheduler::pending() const {
  return static_cast<std::size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](const Task& t) { return !t.dead; }));
}

}  // namespace platform
