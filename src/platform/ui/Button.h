#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Image.h"

namespace platform {

// A pressable image. Click fires on release over the button after a press
// that began on it; press and release fire at once for hold buttons (pedals,
// horn). A button that is not interactable shows its disabled look and
// takes no presses, but still blocks what lies under it.
class Button : public Image {
 public:
  // One full shine cycle: the sweep, then a rest before the next.
  static constexpr float kShinePeriod = 2.5f;

  Button() { blocksPointer = true; }

  bool interactable = true;
  bool shine = false;  // a moving highlight sweeps across it
  // Reached by the keyboard and gamepad focus inside its FocusPanel; touch
  // areas that are not buttons to a player say false.
  bool focusable = true;
  // An action ("pause", "horn") that presses this button while it is shown
  // and not covered: held while the action is held (FocusNavigator).
  std::string shortcut;
  // False for a watcher's own controls (leaving a replay): never recorded,
  // and heard while a replay plays, when every taped button is the tape's.
  bool taped = true;
  // A value control (a slider, a chooser): left and right ("menu-left",
  // "menu-right") step its value by -1 / +1 instead of moving the focus.
  std::function<void(int)> onAdjust;
  glm::vec4 normalTint{1.0f};
  glm::vec4 pressedTint{0.75f, 0.75f, 0.75f, 1.0f};
  glm::vec4 disabledTint{0.5f, 0.5f, 0.5f, 0.6f};

  std::vector<std::function<void()>> onClick;
  std::vector<std::function<void()>> onPress;
  std::vector<std::function<void()>> onRelease;

  bool pressed() const { return pressed_; }
  // What the pointer layer calls; also usable directly by tests. A press on
  // a non-interactable button is ignored; release does nothing unless pressed.
  // Both go through the replay tape (see InputTape).
  void press();
  void release(bool over);

  // The look in force: disabled, pressed or normal.
  glm::vec4 tint() const;
  glm::vec4 drawColor() const override { return color * tint(); }
  // Where the shine is in its cycle, 0..1, in real time since the button was
  // shown (menus paused at time scale 0 still shine). The painter sweeps the
  // highlight across the button over the first part of the cycle.
  float shinePhase() const;

  void onEnable() override;
  // A hidden button lets go, so a held pedal does not stay down.
  void onDisable() override;

 private:
  // The release itself: also what hiding the button does, which is the
  // game's doing rather than the player's, so no replay tape hears of it.
  void letGo(bool over);

  bool pressed_ = false;
  double shownAt_ = 0.0;
};

}  // namespace platform
