#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <vector>

#include "platform/core/Behaviour.h"

namespace platform {

// A walking path: waypoints in world space, in order.
struct Path {
  std::vector<glm::vec3> waypoints;
};

// Moves its object along a path at a speed, facing the way it goes (yaw
// only). Events bound to a waypoint index run once each time that waypoint
// is reached. While moving it writes its speed into the "speed" float of an
// Animator on its object or below, and 0 when it stops, so the walk cycle
// runs exactly while the figure moves. A disabled mover keeps its place on
// the path and goes on from there when enabled again.
class PathMover : public Behaviour {
 public:
  float speed = 2.0f;        // units per second, scaled time
  float turnSpeed = 8.0f;    // how fast it turns to face its way
  bool reverse = false;      // walk from startPoint towards index 0
  int startPoint = 0;        // the waypoint startMove heads for first
  bool loop = false;         // after the last waypoint, go round again
  bool moveOnStart = false;  // startMove on the first frame
  // When set, waypoints are in this transform's local space: a path into a
  // bus rides with the bus wherever it stands.
  Transform* frame = nullptr;

  // Stops any walk; startMove begins on the new path. The path is copied,
  // so the mover never points into an object that may go first.
  void setPath(const Path* path);
  const Path* path() const { return path_ ? &*path_ : nullptr; }
  void startMove();
  void stop();
  bool isMoving() const { return moving_; }
  // The waypoint headed for; during a waypoint's events, and after the
  // last one, the waypoint reached.
  int currentPoint() const { return current_; }
  // The call runs when the mover arrives at waypoint `index`.
  void addEvent(int index, std::function<void()> call);

  void onFirstFrame() override;
  void onDisable() override;
  void update() override;

 private:
  bool arrive();
  glm::vec3 waypoint(int index) const;
  void face(glm::vec3 direction);
  void writeSpeed(float value) const;

  std::optional<Path> path_;
  bool moving_ = false;
  int current_ = 0;
  // Bumped by setPath, startMove and stop, so a walk notices when one of
  // its own waypoint events has taken over.
  std::uint64_t generation_ = 0;
  std::map<int, std::vector<std::function<void()>>> events_;
};

}  // namespace platform
