#pragma once
#include <cstdint>

namespace platform {

// Game time. Scaled time drives hooks, routines and physics; a time scale of
// 0 stops the fixed step altogether.
class Time {
 public:
  static constexpr float fixedDeltaTime = 0.02f;
  static constexpr float pausedScale = 0.0001f;  // a paused game's: its clock all but stands

  static float scale();
  static void setScale(float scale);
  // Inside fixedUpdate and the physics step this is the fixed step.
  static float deltaTime();
  static float unscaledDeltaTime();
  static double time();          // scaled seconds since start
  static double unscaledTime();  // real seconds since start
  static std::uint64_t frameCount();
  static bool inFixedStep();

  // Driven by the engine's frame loop.
  static void beginFrame(float unscaledDt);
  static void setInFixedStep(bool inside);
  static void endFrame();
  static void reset();
};

}  // namespace platform
