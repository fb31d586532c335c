/*
 * Holds one clock for the whole process, moved on by beginFrame and endFrame and read through the
 * static getters.
 */
#include "platform/core/Time.h"

namespace platform {
namespace {
struct Clock {
  float scale = 1.0f;
  float delta = 0.0f;
  float unscaledDelta = 0.0f;
  double time = 0.0;
  double unscaledTime = 0.0;
  std::uint64_t frames = 0;
  bool fixed = false;
};
Clock clock;
}  // namespace

float Time::scale() { return clock.scale; }
void Time::setScale(float scale) { clock.scale = scale < 0.0f ? 0.0f : scale; }
float Time::deltaTime() { return clock.fixed ? fixedDeltaTime : clock.delta; }
float Time::unscaledDeltaTime() { return clock.unscaledDelta; }
double Time::time() { return clock.time; }
double Time::unscaledTime() { return clock.unscaledTime; }
std::uint64_t Time::frameCount() { return clock.frames; }
bool Time::inFixedStep() { return clock.fixed; }

// At scale 0.5 a frame of 0.02 s adds 0.01 to time and 0.02 to unscaledTime. A scale set mid-frame
// counts from the next call.
void Time::beginFrame(float unscaledDt) {
  clock.unscaledDelta = unscaledDt;
  clock.delta = unscaledDt * clock.scale;
  clock.time += clock.delta;
  clock.unscaledTime += unscaledDt;
}

void Time::setInFixedStep(bool inside) { clock.fixed = inside; }
void Time::endFrame() { ++clock.frames; }
// Also puts the scale back to 1.
void Time::reset() { clock = Clock{}; }

}  // namespace platform
