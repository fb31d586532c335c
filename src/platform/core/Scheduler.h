#pragma once
#include <cstdint>
#include <functional>
#include <queue>
#include <unordered_map>
#include <vector>

#include "platform/core/Routine.h"

namespace platform {

class Behaviour;

using TaskId = std::uint64_t;

// Runs the routines and the delayed and repeating calls of all behaviours,
// once a frame after update, in scaled game time.
//
// Waiting tasks sit in a queue by due time, so a frame looks only at what is
// due. What is due in one frame runs in start order (ids rise with it),
// whatever the due times within the frame: the game's sequences rely on that.
class Scheduler {
 public:
  ~Scheduler();

  // Runs the routine up to its first wait at once, then from tick().
  TaskId start(Behaviour& owner, Routine routine);
  TaskId invoke(Behaviour& owner, std::function<void()> call, float delay, float period = -1.0f);

  // Routines of a deactivated object stop; its delayed calls go on.
  void stopRoutines(const Behaviour& owner);
  void stopAll(const Behaviour& owner);
  void clear();

  void tick();
  std::size_t pending() const;

 private:
  struct Task {
    Behaviour* owner;
    Routine::Handle routine;     // set for routines
    std::function<void()> call;  // set for delayed calls
    double at = 0.0;             // delayed calls: when next due
    float period = -1.0f;
    bool dead = false;
  };
  struct Due {
    double at;
    TaskId id;
    bool operator>(const Due& other) const { return at > other.at || (at == other.at && id > other.id); }
  };
  void resume(TaskId id, Task& task);
  void queue(TaskId id, const Task& task);  // by what it waits for next
  void kill(TaskId id, Task& task);
  void compact();

  // Nodes stay put while tasks are added, so a Task& outlives a resume.
  std::unordered_map<TaskId, Task> tasks_;
  std::priority_queue<Due, std::vector<Due>, std::greater<>> timed_;  // may name dead tasks
  std::vector<TaskId> nextFrame_;                                     // routines waiting for the next frame
  std::vector<TaskId> dead_;                                          // killed, not yet destroyed
  TaskId nextId_ = 1;
  int depth_ = 0;  // > 0 while resuming, so removals wait
};

}  // namespace platform
