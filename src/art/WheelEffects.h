#pragma once
#include <array>
#include <deque>
#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"

namespace platform {
class Collider;
class MeshRenderer;
class ParticleSystem;
class VehicleController;
}  // namespace platform

// What the bus leaves behind, read from its VehicleController: dust behind
// it on the off-road ground (while the city environment is off), spray
// from the wheels on every road in the rain, dark tyre
// marks from the rear wheels while they slide, and a splash when it meets
// water (a trigger tagged "Water"). Goes on the bus's root object. The
// marks and splashes are scene objects of their own and end with the scene.
class WheelEffects : public platform::Behaviour {
 public:
  // Set before the first frame, and only where the picture is drawn: the
  // spray's random draws must not change a headless run's.
  bool rainy = false;

  void onFirstFrame() override;
  void update() override;
  void onTriggerEnter(platform::Collider& other) override;

 private:
  struct Mark {
    glm::vec3 from, to;
  };
  void layMarks();
  void rebuildMarks();

  platform::VehicleController* vehicle_ = nullptr;
  platform::ParticleSystem* dust_ = nullptr;
  platform::MeshRenderer* marks_ = nullptr;
  bool dusty_ = false;
  std::array<glm::vec3, 2> lastTread_{};
  bool marking_ = false;
  std::deque<Mark> laid_;
};
