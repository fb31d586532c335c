#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace platform {

class Button;

// Marks a panel (a menu page, a dialog) whose buttons the keyboard and the
// gamepad reach. The frontmost shown panel holds the focus: arrows, D-pad and
// left stick move it between its buttons, Enter / A press the focused one,
// Esc / B press `backButton` (FocusNavigator). Buttons outside every panel
// (the driving HUD) are never focused; shortcuts reach those.
class FocusPanel : public Behaviour {
 public:
  // Focused each time the panel opens, when shown; else the first button in
  // reading order.
  Button* mainButton = nullptr;
  // Pressed by back; none: back does nothing here.
  Button* backButton = nullptr;

  void onEnable() override {
    opened_ = true;
    ++shown_;
  }
  void onDisable() override { --shown_; }
  // Panels shown now, anywhere: none, and the navigator has nothing to do.
  static int shown() { return shown_; }

 private:
  friend class FocusNavigator;
  static inline int shown_ = 0;
  bool opened_ = false;    // shown since the navigator last looked
  Ref<Button> lastFocus_;  // given back when the panel is in front again
};

}  // namespace platform
