#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/vehicle/VehicleGeometry.h"

namespace platform {
class SceneObject;
}

// The five bus families, made in code: a short shuttle, a six-wheel troop
// carrier, a desert runner on big tyres, a long convoy coach and the
// commander's bus. Body and wheels stand where the vehicle kit's geometry
// says; the cabin (door, driver's seat, the first passenger seats) is the
// same in every family, since the boarding paths lead there.
//
// Every bus carries its lamps as separate glowing parts under "Lamps",
// switched by BusLamps, and glass the seated figures show through.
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

  // `model` names the family ("shuttle", "troopCarrier", "desertRunner",
  // "convoyCoach", "commander"); each family wears its own unit number.
  static Bus bus(const std::string& name, const std::string& model, glm::vec3 colour,
                 const platform::VehicleGeometry& geometry, platform::SceneObject* parent);
};
