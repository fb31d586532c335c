#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/vehicle/VehicleGeometry.h"

namespace platform {
class SceneObject;
}

// A bus of the catalogue: what the game moves and looks for (wheels, door
// leaves, seats, lamps) made where the vehicle kit's geometry says, dressed
// by the bus's model file, data/models/<model>.glb (built from art/buses/;
// docs/art.md names the nodes). The cabin (door, driver's seat, the first
// passenger seats) is the same in every bus, since the boarding paths lead
// there. A headless run reads no model: the bus is there, undrawn.
class BusModels {
 public:
  static constexpr float kFloorHeight = platform::VehicleGeometry::kFloorHeight;
  static constexpr float kWidth = platform::VehicleGeometry::kWidth;
  // Centre of the door opening on the right (+X) side, at floor height.
  static constexpr glm::vec3 kDoorCentre{kWidth * 0.5f, kFloorHeight, platform::VehicleGeometry::kDoorZ};
  // Where the three passengers sit and the driver sits (feet on the floor).
  static constexpr glm::vec3 kSeats[3] = {{0.4f, kFloorHeight, -2.6f},
                                          {-0.4f, kFloorHeight, -2.6f},
                                          {0.4f, kFloorHeight, -1.45f}};
  static constexpr glm::vec3 kDriverSeat{-0.65f, kFloorHeight, platform::VehicleGeometry::kNose + 1.15f};

  struct Bus {
    platform::SceneObject* root = nullptr;
    // In the geometry's order: front left, front right, rear left, rear right (then the second rear axle).
    std::vector<platform::SceneObject*> wheels;
    platform::SceneObject* doorLeaf = nullptr;   // front leaf
    platform::SceneObject* doorLeaf2 = nullptr;  // rear leaf
    glm::vec3 doorClosed{0.0f}, doorOpen{0.0f}, doorClosed2{0.0f}, doorOpen2{0.0f};
    // Empty markers where seated figures stand, front to back.
    std::vector<platform::SceneObject*> seats;
    platform::SceneObject* driverSeat = nullptr;
  };

  // `model` names the file; the parts the file tints "body" take `colour`.
  static Bus bus(const std::string& name, const std::string& model, glm::vec3 colour,
                 const platform::VehicleGeometry& geometry, platform::SceneObject* parent);
  // Reads the models' files on the worker pool and waits for them: for a
  // scene's preparation, off the main thread.
  static void prefetch(const std::vector<std::string>& models);
  static std::string modelPath(const std::string& model);
};
