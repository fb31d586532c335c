/*
 * Walks an object along a copied list of waypoints, frame by frame. startMove picks the first
 * waypoint and sets the moving flag. Each update then spends the frame's distance on one or more
 * legs, calls arrive at each waypoint met, and finally turns the object and writes the animator
 * speed. setPath, startMove and stop share a generation counter, by which arrive notices that an
 * event callback has replaced or ended the walk.
 */
#include "platform/motion/PathMover.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/motion/Animator.h"

namespace platform {

void PathMover::setPath(const Path* path) {
  if (path) {
    path_ = *path;
  } else {
    path_.reset();
  }
  stop();
}

void PathMover::startMove() {
  ++generation_;
  if (!path_ || path_->waypoints.empty()) {
    Log::line("PathMover on " + object().path() + ": no path to follow");
    moving_ = false;
    return;
  }
  const int last = static_cast<int>(path_->waypoints.size()) - 1;
  if (startPoint < 0 || startPoint > last) {
    const int clamped = std::clamp(startPoint, 0, last);
    Log::line("PathMover on {}: start point {} is outside 0..{}; starting at {}", object().path(), startPoint, last,
              clamped);
    startPoint = clamped;
  }
  current_ = startPoint;
  moving_ = true;
}

void PathMover::stop() {
  ++generation_;
  moving_ = false;
  writeSpeed(0.0f);
}

void PathMover::addEvent(int index, std::function<void()> call) { events_[index].push_back(std::move(call)); }

void PathMover::onFirstFrame() {
  if (moveOnStart) startMove();
}

void PathMover::onDisable() { writeSpeed(0.0f); }

void PathMover::update() {
  if (!moving_) return;
  const float dt = Time::deltaTime();
  // A negative speed counts as zero. At speed 2 and a frame of 0.02 s the budget is 0.04 units.
  float budget = std::max(speed, 0.0f) * dt;
  glm::vec3 position = transform().position();
  glm::vec3 travel{0.0f};
  // One arrival per waypoint at most, so a path of coincident points cannot spin for ever.
  for (std::size_t arrivals = 0; arrivals <= path_->waypoints.size(); ++arrivals) {
    const glm::vec3 target = waypoint(current_);
    const glm::vec3 offset = target - position;
    const float distance = glm::length(offset);
    // Strictly greater, so landing exactly on the waypoint is an arrival, and the division below
    // never sees a zero distance.
    if (distance > budget) {
      position += offset * (budget / distance);
      travel += offset;
      break;
    }
    budget -= distance;
    travel += offset;
    position = target;
    // Written before arrive so the events find the object on the waypoint; read back afterwards
    // because an event may have moved it.
    transform().setPosition(position);
    if (!arrive()) return;
    position = transform().position();
  }
  transform().setPosition(position);
  face(travel);
  writeSpeed(speed);
}

glm::vec3 PathMover::waypoint(int index) const {
  const glm::vec3 point = path_->waypoints[static_cast<std::size_t>(index)];
  return frame ? glm::vec3(frame->localToWorld() * glm::vec4(point, 1.0f)) : point;
}

// Runs the events of the waypoint reached and heads for the next one.
// False when the walk ends here or one of the events took it over.
bool PathMover::arrive() {
  const int reached = current_;
  const std::uint64_t before = generation_;
  if (auto it = events_.find(reached); it != events_.end()) {
    const auto calls = it->second;  // an event may add events
    for (const auto& call : calls) {
      if (call) call();
    }
  }
  // A changed generation means an event called setPath, startMove or stop, so current_ must not be
  // advanced on its behalf.
  if (generation_ != before || !moving_) return false;
  const int count = static_cast<int>(path_->waypoints.size());
  int next = reverse ? reached - 1 : reached + 1;
  if (next < 0 || next >= count) {
    if (!loop) {
      moving_ = false;
      writeSpeed(0.0f);
      return false;
    }
    // With 4 waypoints, forward goes from 3 to 0 and reverse from 0 to 3.
    next = reverse ? count - 1 : 0;
  }
  current_ = next;
  return isActiveAndEnabled();
}

void PathMover::face(glm::vec3 direction) {
  direction.y = 0.0f;
  if (glm::length(direction) < 1e-5f) return;
  const float current = headingOf(transform().forward());
  // remainder gives the short way round: from 350 to 10 degrees is -340, which becomes a turn of
  // 20.
  float turn = std::remainder(headingOf(direction) - current, 360.0f);
  // Capped at the whole turn, so a long frame cannot overshoot the heading.
  turn *= std::min(1.0f, turnSpeed * Time::deltaTime());
  transform().setRotation(fromHeading(current + turn));
}

void PathMover::writeSpeed(float value) const {
  if (Animator* animator = object().getInChildren<Animator>()) {
    animator->setFloat(Animator::parameters().speed, std::max(value, 0.0f));
  }
}

}  // namespace platform
