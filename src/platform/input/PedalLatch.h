#pragma once
#include "platform/core/EngineSystem.h"

namespace platform {

// Throttle and brake for a player who cannot hold a key down: with the
// options' pedal mode "toggle", a press of a key or button bound to
// "throttle" or "brake" latches that pedal on, a second press lets it go,
// and pressing one lets the other go. The pad's triggers stay as they are.
// Nothing is latched across a scene switch.
class PedalLatch : public EngineSystem {
 public:
  int order() const override { return -98; }  // after the input, before any hook reads the drive
  void beginFrame() override;
  void sceneUnloaded(Scene&) override { throttle_ = brake_ = false; }

  bool throttle() const { return throttle_; }
  bool brake() const { return brake_; }

 private:
  bool throttle_ = false;
  bool brake_ = false;
};

}  // namespace platform
