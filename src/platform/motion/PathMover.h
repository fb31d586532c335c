#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <vector>

#include "platform/core/Behaviour.h"

namespace platform {

// A walking path: waypoints in world space, in order.
struct Path {
  std::vector<glm::vec3> waypoints;
};

// Moves its object along a path at a speed, facing the way it goes. Events
// bound to a waypoint index run once each time that waypoint is reached.
class PathMover : public Behaviour {
 public:
  float speed = 2.0f;         // units per second, scaled time
  float turnSpeed = 8.0f;     // how fast it turns to face its way
  bool reverse = false;       // walk from startPoint towards index 0
  int startPoint = 0;
  bool loop = false;
  bool moveOnStart = false;

  void setPath(const Path* path);
  const Path* path() const { return path_; }
  void startMove();
  void stop();
  bool isMoving() const { return moving_; }
  int currentPoint() const { return current_; }
  // The call runs when the mover arrives at waypoint `index`.
  void addEvent(int index, std::function<void()> call);
  void clearEvents() { events_.clear(); }

  void onFirstFrame() override;
  void update() override;

 private:
  const Path* path_ = nullptr;
  bool moving_ = false;
  int current_ = 0;
  std::map<int, std::vector<std::function<void()>>> events_;
};

}  // namespace platform
