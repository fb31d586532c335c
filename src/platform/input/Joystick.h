#pragma once
#include <glm/glm.hpp>

#include "platform/input/PointerCapture.h"
#include "platform/ui/UiElement.h"

namespace platform {

// The on-screen stick. A drag that begins on its area gives a vector of
// length at most 1 (x right, y up) from its centre, full length at its rim
// and beyond; it is back to 0 once that finger lifts. Each joystick follows
// only the finger that began on it.
class Joystick : public UiElement {
 public:
  Joystick() { blocksPointer = true; }

  // Follows the stick; the child "Knob" when the scene sets none.
  UiElement* knob = nullptr;
  // How far the keys push it (a jog), and the gamepad's stick at half
  // deflection; the pad's rim, and the keys or stick with "run" held (Shift,
  // the stick's click), push it all the way. A finger always has the whole
  // reach.
  float jogReach = 1.0f;

  // What the walker reads, (0, 0) while switched off: a held scripted stick (ScriptedInput) when not
  // (0, 0), else the finger, else the keys bound to driving (W A S D and
  // the arrows by default) and the gamepad's left stick, each as above;
  // through the replay tape.
  glm::vec2 value() const;
  // The same, not through the replay tape (for what only watches).
  glm::vec2 liveValue() const;
  // The finger's part alone.
  glm::vec2 touchValue() const { return touch_; }

  void onDisable() override;
  void update() override;

 private:
  glm::vec2 padValue(bool run) const;
  void moveKnob(glm::vec2 v);

  PointerCapture capture_;
  glm::vec2 touch_{0.0f};
  bool knobFound_ = false;
  glm::vec2 knobRest_{0.0f};
};

}  // namespace platform
