#pragma once
#include <functional>
#include <vector>

#include "platform/ui/Image.h"

namespace platform {

// A pressable image. Click fires on release over the button after a press
// that began on it; press and release fire at once for hold buttons (pedals,
// horn). A button that is not interactable shows its disabled look and
// takes no presses, but still blocks what lies under it.
class Button : public Image {
 public:
  Button() { blocksPointer = true; }

  bool interactable = true;
  bool shine = false;  // a moving highlight sweeps across it
  glm::vec4 pressedTint{0.75f, 0.75f, 0.75f, 1.0f};
  glm::vec4 disabledTint{0.5f, 0.5f, 0.5f, 0.6f};

  std::vector<std::function<void()>> onClick;
  std::vector<std::function<void()>> onPress;
  std::vector<std::function<void()>> onRelease;

  bool pressed() const { return pressed_; }
  // What the pointer layer calls; also usable directly by tests.
  void press();
  void release(bool over);

 private:
  bool pressed_ = false;
};

}  // namespace platform
