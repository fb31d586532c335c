#pragma once
#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"

namespace platform {

// Active cameras draw in depth order (lower first); a viewport smaller than
// the window makes a picture-in-picture view.
class Camera final : public Behaviour {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearPlane = 0.3f;
  float farPlane = 1000.0f;
  int depth = 0;
  glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};  // x, y (bottom-left), w, h as window fractions
  bool clearColor = true;                      // false: draw over what is there (depth only)
  bool orthographic = false;
  float orthographicSize = 20.0f;  // half height
  // Metres of ground the sun's shadow map covers around what the first
  // camera looks at: less is sharper, more reaches farther.
  float shadowReach = 60.0f;
  bool mirrored = false;   // left and right swapped, as a mirror shows them
  bool extraView = false;  // a view the lowest graphics quality does without (a side mirror)
  float frame = 0.0f;      // a dark frame round the view, this share of the window's height wide
  // A map seen from high above: lit as by day and clear of fog whatever the
  // level's hour and weather, or night and mist would leave it blank.
  bool mapView = false;
};

}  // namespace platform
