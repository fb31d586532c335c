#pragma once
#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"

namespace platform {
class Camera;
}

// The editor's eye on the level, kept in LevelEditing::view() so a
// play-test comes back to it: from straight above (orthographic, panned and
// zoomed) or orbiting the same centre at an angle. W A S D or the right
// stick pan (turn, in the orbit view), Q and E or the triggers zoom, Tab or
// the pad's Y switch between the two.
class EditorCamera : public platform::Behaviour {
 public:
  platform::Camera* camera = nullptr;

  // Ground (y = 0) under a window point, in the view from above.
  glm::vec3 groundAt(glm::vec2 windowPoint) const;
  // Pans by a drag of the pointer, window pixels.
  void drag(glm::vec2 windowPixels);
  void zoom(float factor);
  void lookAt(glm::vec2 centre);

  void update() override;
  void lateUpdate() override;
};
