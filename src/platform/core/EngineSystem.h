#pragma once

namespace platform {

class Scene;

// A platform service driven by the frame loop (input, physics, animation,
// rendering). Lower order runs first within each phase.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual int order() const { return 0; }
  virtual void beginFrame() {}           // input, before any hook
  virtual void fixedStep() {}            // after the fixedUpdate hooks of a step
  virtual void animate() {}              // after lateUpdate: tweens, animators, particles
  virtual void render() {}               // 3D, then UI
  virtual void sceneUnloaded(Scene&) {}  // its objects' destroy hooks have run
};

}  // namespace platform
