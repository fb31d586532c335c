#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"

namespace platform {

class Button;
class FocusPanel;
class UiElement;

// Keyboard and gamepad on the canvas, through the player's bindings
// (InputBindings), each frame right after the pointers:
//
// - Focus lives in the frontmost shown FocusPanel (the one whose first drawn
//   element is drawn last). Its candidates are its shown, interactable,
//   focusable buttons that a press at their centre would reach (not covered).
//   A panel that opens focuses its main button (else the first candidate in
//   reading order); a panel back in front gets its last focus back. A click
//   that makes the main button appear (a level chosen shows Play) moves there.
// - "menu-up/down/left/right" (arrows, D-pad) and the left stick move to the
//   nearest candidate in that direction, repeating while held; left and
//   right on a value control (Button::onAdjust) step its value instead.
// - "press" (Enter, A) presses the focused button and releases it, a click,
//   when let go, as a finger would.
// - "back" or "pause" (Esc, B, Start) clicks the front panel's back button
//   if it is a candidate.
// - Otherwise a button with a `shortcut` that is shown and not covered is
//   pressed while its action is held (Esc pauses, H sounds the horn).
class FocusNavigator : public EngineSystem {
 public:
  static constexpr float kRepeatDelay = 0.4f;  // seconds a direction is held before it repeats
  static constexpr float kRepeatPeriod = 0.12f;
  static constexpr float kStickPush = 0.5f;  // stick travel that counts as a direction

  int order() const override { return -99; }  // after the canvas's pointers
  void beginFrame() override;

  Button* focused() const { return focused_.get(); }
  FocusPanel* panel() const { return panel_.get(); }
  // The focused button while the keyboard or gamepad is in use: where the ring is drawn.
  Button* ringTarget() const;
  // The candidates of the front panel, as last found.
  const std::vector<Button*>& candidates() const { return candidates_; }
  // While a key or a button is being bound, the next one pressed is the
  // player's answer: nothing moves, presses or goes back meanwhile.
  void setListening(bool listening) { listening_ = listening; }
  // The colour of the frame drawn round the focused button, asked each
  // frame so a change of the player's options shows at once; gold unset.
  std::function<glm::vec3()> ringColour;
  glm::vec3 ringColourNow() const { return ringColour ? ringColour() : glm::vec3(1.0f, 0.84f, 0.25f); }
  bool listening() const { return listening_; }

 private:
  void refreshLayout();
  FocusPanel* frontPanel() const;
  void findCandidates();
  bool isCandidate(const Button* button) const;
  void chooseFocus(FocusPanel* panel);
  glm::vec2 direction();
  void move(glm::vec2 direction);
  bool back(FocusPanel* panel);
  void shortcuts();

  // What is drawn, its buttons and its front panel, worked out again only
  // when the canvas or the tree changed: most frames change neither.
  std::vector<UiElement*> drawn_;
  std::uint64_t treeSeen_ = ~std::uint64_t{0};
  std::vector<Button*> buttons_;
  FocusPanel* front_ = nullptr;
  std::vector<Button*> frontButtons_;  // those within the front panel
  Ref<Button> focused_;
  Ref<FocusPanel> panel_;
  Ref<Button> pressing_;
  std::vector<Button*> candidates_;
  std::map<std::string, Ref<Button>> shortcutHeld_;
  bool listening_ = false;
  bool clicked_ = false;           // the last frame clicked the focused button
  bool mainWasCandidate_ = false;  // the front panel's main button, as of the last frame
  glm::vec2 heldDirection_{0.0f};
  double nextRepeat_ = 0.0;
};

}  // namespace platform
