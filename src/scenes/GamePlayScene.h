#pragma once
#include "art/BusModels.h"
#include "platform/core/SceneLoad.h"

class DoorAnimation;
class PlayerHandler;
struct VehicleEntry;
namespace platform {
class SceneObject;
class VehicleController;
}  // namespace platform

// The gameplay scene "GamePlay 2": both environments and skies, a container
// per level and mode filled from data/levels, the five buses, the driver on
// foot, the cameras and the HUD. `prepare` reads the level files and the
// bus list and builds the scenery meshes (any thread); `build` makes the
// objects and checks that every reference the behaviours read is set.
platform::SceneDefinition gamePlayScene();

// One bus of the catalogue as the scene parks it, hidden until selected:
// model, body, controller, handler, door, entry point, cut-scene view and
// seated driver. The tests' scenes build theirs with it too.
struct BusParts {
  PlayerHandler* handler = nullptr;
  platform::VehicleController* vehicle = nullptr;
  DoorAnimation* door = nullptr;
  BusModels::Bus model;
};
BusParts gamePlayBus(platform::SceneObject& players, int index, const VehicleEntry& entry);
