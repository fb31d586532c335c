#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/EngineSystem.h"

namespace platform {

// The look-around axes "Horizontal" and "Vertical" (-1..1) for the orbit
// camera: the drag, this frame, of a finger that began outside every
// pointer-blocking UI element (x right, y up), scaled by `sensitivity`,
// plus the gamepad's right stick and the look keys (Q and E by default),
// which turn as the stick held sideways does.
class TouchAxes : public EngineSystem {
 public:
  float sensitivity = 0.02f;  // axis per canvas point dragged in one frame

  // Unknown names read 0 (and are named in the log once).
  static float get(std::string_view name);

  int order() const override { return -90; }  // after the Canvas has taken its presses
  void beginFrame() override;

 private:
  std::optional<int> pointer_;
  glm::vec2 last_{0.0f};  // canvas points
  glm::vec2 axes_{0.0f};
  std::set<std::string, std::less<>> unknown_;
};

}  // namespace platform
