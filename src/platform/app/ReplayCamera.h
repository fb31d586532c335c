#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "platform/app/ReplayControls.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace platform {

class Camera;
class SceneObject;

// The watcher's own camera over a replay, in the view ReplayControls
// chose. On the driver's camera it stays out of the way; trackside, it
// stands beside the road ahead, on a side that sees the bus, and follows it
// past with a zoom, then moves on ahead (or sooner, when the view is blocked); orbiting, it circles the bus as the
// mouse drags, the arrow keys or the right stick turn it. While it shows, the game's own cameras are switched off
// (their behaviours still run, so the game goes as recorded) and back on when the watcher returns to them.
class ReplayCamera : public Behaviour {
 public:
  static constexpr float kTracksideReach = 55.0f;  // m: farther off, the camera moves on ahead
  static constexpr float kOrbitDistance = 16.0f;   // m from the bus

  const ReplayControls* controls = nullptr;
  std::function<SceneObject*()> watched;  // the bus, or the driver on foot

  void onCreate() override;
  void lateUpdate() override;
  // Places the camera for the view in force, `dt` real seconds on: each
  // frame, and while the replay is paused, when no frame runs, so the
  // watcher can still look round.
  void aim(float dt);
  // Switched off (the replay ended in a level played on), the game's cameras come back.
  void onDisable() override;

 private:
  void showGameCameras(bool shown);
  void trackside(const SceneObject& target, float dt);
  void orbit(const SceneObject& target, float dt);

  Camera* own_ = nullptr;
  std::vector<Ref<Camera>> hidden_;  // a scene going takes its cameras
  bool placed_ = false;
  float side_ = 1.0f;                 // which side of the road the next trackside stand is
  float blocked_ = 0.0f;              // s the bus has been out of sight of the stand
  float yaw_ = 0.0f, pitch_ = 20.0f;  // degrees round from behind the bus, and up
  glm::vec2 dragFrom_{0.0f};          // where the mouse was a frame ago
};

}  // namespace platform
