#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace platform {

// Where a bus's body box and wheels are, in the bus's own frame (origin on
// the ground, nose towards -Z). The physics hangs its wheels here, the models
// draw them here and the autopilot steers by the wheelbase, so a longer bus
// is longer everywhere at once.
struct VehicleGeometry {
  glm::vec3 bodyCentre{0.0f, 1.9f, 0.0f};  // the collider box
  glm::vec3 bodySize{2.5f, 2.6f, 11.0f};
  float wheelRadius = 0.44f;
  float trackHalf = 1.1f;                  // wheel centre from the middle, along X
  std::vector<float> axles{-3.52f, 3.3f};  // Z of each axle, front first

  // Axles placed from the box: the front one near the nose, one rear axle,
  // or a tandem pair with six wheels.
  static VehicleGeometry fromBox(glm::vec3 centre, glm::vec3 size, int wheelCount, float wheelRadius);
  // A bus of the game: every nose at the same place, so the door, the
  // driver's seat and the front seats (all in the front half) are where the
  // boarding paths expect them whatever the length. The door sits in the
  // front overhang, ahead of the front wheels.
  static VehicleGeometry bus(float length, int wheelCount, float wheelRadius);
  static constexpr float kNose = -5.5f;
  static constexpr float kFrontOverhang = 2.55f;
  static constexpr float kWidth = 2.5f;
  static constexpr float kFloorHeight = 0.6f;
  static constexpr float kDoorZ = -4.3f;  // the door's middle, on the right (+X) side

  int wheelCount() const { return static_cast<int>(axles.size()) * 2; }
  // Front left, front right, rear left, rear right (then the second rear
  // axle); wheel centres with the tyre on the ground.
  glm::vec3 wheelPosition(int wheel) const;
  // Front axle to the middle of the rear axles: what sets the turning circle.
  float wheelbase() const;
  float bodyBottom() const { return bodyCentre.y - bodySize.y * 0.5f; }
  float front() const { return bodyCentre.z - bodySize.z * 0.5f; }
  float rear() const { return bodyCentre.z + bodySize.z * 0.5f; }
};

}  // namespace platform
