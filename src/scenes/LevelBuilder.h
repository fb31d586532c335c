#pragma once
#include <memory>
#include <vector>

#include "levels/Level.h"
#include "platform/motion/PathMover.h"

namespace platform {
class Animator;
class Mesh;
class SceneObject;
class Transform;
}  // namespace platform
class UiObjectController;

// Turns one level file into the objects of its level container: road,
// route, bays, arrows, passengers, checkpoints, coin boxes, checkposts,
// water, failure zones, road actors and scenery, with the level's layout
// behaviour wired to them.
class LevelBuilder {
 public:
  struct Context {
    int mode = 0;
    int level = 0;
    platform::Transform* bus = nullptr;  // the selected bus: passengers' paths ride with it
    UiObjectController* ui = nullptr;    // the tick marks the check sequences grow
    platform::Animator* okAnimator = nullptr;
  };

  // The level's buildings, trees and rocks, merged into a mesh for each
  // cell of the ground they stand on and each look: vertex-coloured paint,
  // building walls (the facade surface) and roofs (the roof surface).
  struct Scenery {
    std::vector<std::shared_ptr<platform::Mesh>> painted;
    std::vector<std::shared_ptr<platform::Mesh>> facades;
    std::vector<std::shared_ptr<platform::Mesh>> roofs;
  };
  // Any thread.
  static Scenery sceneryMeshes(const Level& level);
  static void build(const Level& level, const Scenery& scenery, platform::SceneObject& container,
                    const Context& context);
  // A level without a usable file: only a layout that puts the bus and the
  // driver at the origin and marks no bay, so a start into it cannot crash.
  static void buildEmpty(platform::SceneObject& container);

  // Walks that ride with the bus (PathMover::frame): passenger i from its
  // waiting place through the door to its seat, which is the last waypoint;
  // the level's own part is given as the bus stands in passenger i's bay.
  static std::vector<platform::Path> passengerPaths(const Level& level);
  // The dummy driver from beside the door to the driver's seat (the last waypoint).
  static platform::Path driverPath();
  // Where the dummy driver waits, bus-local: just outside the door.
  static glm::vec3 driverWaitingPlace();
};
