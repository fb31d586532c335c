#pragma once
#include <glm/glm.hpp>

#include "platform/core/EngineSystem.h"

namespace platform {

class SceneObject;

enum class Ease { Linear, InOutQuad, OutQuad, InOutSine };

// Tweens run each frame in scaled time after lateUpdate, each on its own: a
// new tween never cancels one still running on the same object. A tween
// whose object is gone ends quietly.
class Tween {
 public:
  static void moveLocal(SceneObject& target, glm::vec3 to, float duration, Ease ease = Ease::InOutQuad);
  static void scale(SceneObject& target, glm::vec3 to, float duration, Ease ease = Ease::InOutQuad);
  // Endless back and forth between the current local position/scale and `to`.
  static void moveLocalPingPong(SceneObject& target, glm::vec3 to, float halfPeriod, Ease ease = Ease::InOutSine);
  static void scalePingPong(SceneObject& target, glm::vec3 to, float halfPeriod, Ease ease = Ease::InOutSine);
  static void cancelAll(SceneObject& target);
  static int running();
};

}  // namespace platform
