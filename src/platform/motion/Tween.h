#pragma once
#include <glm/glm.hpp>

namespace platform {

class SceneObject;

enum class Ease { Linear, InOutQuad, OutQuad, InOutSine };

// Eased fraction 0..1 of the way for a time fraction 0..1.
float applyEase(Ease ease, float t);

// Tweens run each frame in scaled time after lateUpdate, each on its own: a
// new tween never cancels one still running on the same object. A tween
// whose object is gone ends quietly. A tween lands exactly on its end value
// once its duration has passed; a duration of 0 or less jumps there at once.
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
