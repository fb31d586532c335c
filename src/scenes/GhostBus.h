#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "platform/app/Replay.h"
#include "platform/core/Behaviour.h"

namespace platform {
class Material;
class Scene;
class SceneObject;
}  // namespace platform
class VehicleCatalog;

// A translucent bus driving a level's best recorded run beside the player:
// its poses played back by the level's scaled time, eased between. Only
// looks: no collider, no rigid body, no tag, no lamp lighting the world,
// nothing the game's logic finds; it fades out as the player's bus comes
// close, so the two never flicker through each other.
class GhostBus : public platform::Behaviour {
 public:
  static constexpr float kAlpha = 0.4f;
  static constexpr float kFadeNear = 2.5f;  // m between the two buses where the ghost is gone
  static constexpr float kFadeFar = 9.0f;   // m where it is fully there

  // The run the next level scene's ghost drives (no poses: no ghost), and
  // the bus it was driven with.
  static void expect(std::vector<platform::Replay::Pose> poses, int bus);
  // Builds the ghost expected into `scene`, once; the bus's looks from `catalog`.
  static void place(platform::Scene& scene, const VehicleCatalog& catalog);
  // Where the run had its bus at `time`; before the first pose, the first.
  static platform::Replay::Pose poseAt(const std::vector<platform::Replay::Pose>& poses, float time);

  std::vector<platform::Replay::Pose> poses;
  platform::SceneObject* model = nullptr;
  std::vector<platform::SceneObject*> wheels;  // turned by the ground covered
  float wheelRadius = 0.44f;
  double startTime = 0.0;  // the scaled time the level scene began at

  void lateUpdate() override;

 private:
  void fade(float alpha);

  std::vector<std::pair<std::shared_ptr<platform::Material>, float>> materials_;  // and each one's own alpha
  float alpha_ = -1.0f;
  float spin_ = 0.0f;  // radians the wheels have rolled
};
