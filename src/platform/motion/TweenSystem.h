#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/motion/Tween.h"

namespace platform {

// Runs every tween in the frame's animate phase with the scaled frame time.
// The static Tween calls are the way in; this is where they live.
class TweenSystem : public EngineSystem {
 public:
  enum class Property { LocalPosition, LocalScale };

  struct Job {
    Ref<SceneObject> target;  // empty once the object is destroyed: the job ends
    Property property = Property::LocalPosition;
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    float duration = 1.0f;  // one way, for ping-pong
    Ease ease = Ease::InOutQuad;
    bool pingPong = false;
    double elapsed = 0.0;  // double: the end must not slip past by float sums
  };

  // Starts from the target's current value.
  void start(SceneObject& target, Property property, glm::vec3 to, float duration, Ease ease, bool pingPong);
  void cancelAll(const SceneObject& target);
  int running() const { return static_cast<int>(jobs_.size()); }

  void animate() override;

 private:
  static glm::vec3 read(SceneObject& target, Property property);
  static void write(SceneObject& target, Property property, glm::vec3 value);

  std::vector<Job> jobs_;
};

}  // namespace platform
