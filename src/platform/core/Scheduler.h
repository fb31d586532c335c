#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Routine.h"

namespace platform {

class Behaviour;

using TaskId = std::uint64_t;

// Runs the routines and the delayed and repeating calls of all behaviours,
// once a frame after update, in scaled game time.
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
    TaskId id;
    Behaviour* owner;
    Routine::Handle routine;      // set for routines
    std::function<void()> call;   // set for delayed calls
    double at = 0.0;
    float period = -1.0f;
    bool dead = false;
    bool running = false;
  };
  void resume(std::size_t index);
  void compact();

  std::vector<Task> tasks_;
  TaskId nextId_ = 1;
  int depth_ = 0;  // > 0 while resuming, so removals wait
};

}  // namespace platform
