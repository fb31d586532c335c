/*
 * Turns keyboard and gamepad state into focus moves, presses and shortcuts on the canvas's
 * buttons. Once a frame, beginFrame refreshes the cached layout, filters the front panel's buttons
 * into candidates and settles the focus; only then do moves, presses, back and shortcuts act. Each
 * step reads what the earlier ones left in drawn_, candidates_ and focused_, so their order
 * matters. Focus memory is shared with FocusPanel, whose opened_ and lastFocus_ are read and
 * written here.
 */
#include "platform/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/InputTape.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/prefs/InputBindings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusPanel.h"

namespace platform {
namespace {
bool within(const SceneObject* o, const SceneObject& root) {
  for (; o; o = o->parent()) {
    if (o == &root) return true;
  }
  return false;
}

glm::vec2 centreOf(const UiElement& e) {
  const glm::vec4 r = e.canvasRect();
  return {r.x + 0.5f * r.z, r.y + 0.5f * r.w};
}

// What a press at the button's centre would reach: it, or nothing of it.
bool reachable(const std::vector<UiElement*>& drawn, const Button& button) {
  const glm::vec2 at = centreOf(button);
  // Last drawn is topmost, so the first blocker found from the end takes the press. A blocking
  // label inside the button still counts as the button.
  for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
    if ((*it)->blocksPointer && (*it)->contains(at)) return within(&(*it)->object(), button.object());
  }
  return false;
}

// Top rows first, then left to right; rows are 40 reference pixels tall.
bool readsBefore(const Button* a, const Button* b) {
  const glm::vec2 ca = centreOf(*a), cb = centreOf(*b);
  // Centres at y 45 and 75 share row 1 and compare by x; 35 and 45 fall in rows 0 and 1. Fixed
  // rows keep the order consistent, as min_element needs; a tolerance between pairs would not.
  const float rowA = std::floor(ca.y / 40.0f), rowB = std::floor(cb.y / 40.0f);
  return rowA != rowB ? rowA < rowB : ca.x < cb.x;
}
}  // namespace

Button* FocusNavigator::ringTarget() const {
  return Input::lastDevice() == InputDevice::Touch ? nullptr : focused_.get();
}

FocusPanel* FocusNavigator::frontPanel() const {
  FocusPanel* front = nullptr;
  // A panel counts only at its first drawn element: drawn as A, B, A, the front is B. Where nested
  // panels start at the same element, the outer one wins, as the walk goes upwards.
  std::vector<const FocusPanel*> seen;
  for (UiElement* element : drawn_) {
    for (SceneObject* o = &element->object(); o; o = o->parent()) {
      FocusPanel* p = o->get<FocusPanel>();
      if (!p || !p->isActiveAndEnabled() || std::find(seen.begin(), seen.end(), p) != seen.end()) continue;
      seen.push_back(p);
      front = p;  // the panel seen first last starts drawing last
    }
  }
  return front;
}

void FocusNavigator::refreshLayout() {
  std::vector<UiElement*> drawn = Engine::get().service<Canvas>().drawList();
  // The same elements in the same order may have changed parents, so the tree version is compared
  // too.
  if (drawn == drawn_ && SceneObject::treeVersion() == treeSeen_) return;
  drawn_ = std::move(drawn);
  treeSeen_ = SceneObject::treeVersion();
  buttons_.clear();
  for (UiElement* element : drawn_) {
    if (auto* b = dynamic_cast<Button*>(element)) buttons_.push_back(b);
  }
  front_ = frontPanel();
  frontButtons_.clear();
  for (Button* b : buttons_) {
    if (front_ && within(&b->object(), front_->object())) frontButtons_.push_back(b);
  }
}

void FocusNavigator::findCandidates() {
  candidates_.clear();
  // Not cached with the layout: flags and positions can change while the draw list and tree stay
  // the same.
  for (Button* b : frontButtons_) {
    if (b->interactable && b->focusable && reachable(drawn_, *b)) candidates_.push_back(b);
  }
}

bool FocusNavigator::isCandidate(const Button* button) const {
  return button && std::find(candidates_.begin(), candidates_.end(), button) != candidates_.end();
}

void FocusNavigator::chooseFocus(FocusPanel* panel) {
  Button* focus = focused_.get();
  // A panel just opened starts at its main button even if it remembers an older focus; one merely
  // back in front takes the remembered one.
  if (panel && (panel->opened_ || panel != panel_.get())) {
    focus = panel->opened_ ? panel->mainButton : panel->lastFocus_.get();
    panel->opened_ = false;
  } else if (panel && clicked_ && !mainWasCandidate_ && isCandidate(panel->mainButton)) {
    focus = panel->mainButton;  // choosing a level or a mode shows Play: go there
  }
  // A click counts for one pass only: beginFrame sets the flag after this method has run, so the
  // next frame compares the main button with its state before the click.
  clicked_ = false;
  mainWasCandidate_ = panel && isCandidate(panel->mainButton);
  if (!isCandidate(focus)) {
    focus = nullptr;
    if (panel && isCandidate(panel->mainButton)) {
      focus = panel->mainButton;
    } else if (!candidates_.empty()) {
      focus = *std::min_element(candidates_.begin(), candidates_.end(), readsBefore);
    }
  }
  focused_ = focus;
  panel_ = panel;
  if (panel) panel->lastFocus_ = focus;
}

glm::vec2 FocusNavigator::direction() {
  glm::vec2 wanted{0.0f};
  if (InputBindings::held("menu-up")) wanted = {0.0f, -1.0f};
  if (InputBindings::held("menu-down")) wanted = {0.0f, 1.0f};
  if (InputBindings::held("menu-left")) wanted = {-1.0f, 0.0f};
  if (InputBindings::held("menu-right")) wanted = {1.0f, 0.0f};
  const glm::vec2 stick(Input::axis(GamepadAxis::LeftX), Input::axis(GamepadAxis::LeftY));  // y grows downwards
  if (wanted == glm::vec2(0.0f) && std::max(std::abs(stick.x), std::abs(stick.y)) >= kStickPush) {
    wanted = std::abs(stick.x) > std::abs(stick.y) ? glm::vec2(std::copysign(1.0f, stick.x), 0.0f)
                                                   : glm::vec2(0.0f, std::copysign(1.0f, stick.y));
  }
  const double now = Time::unscaledTime();
  // Letting go also lands here, with zero, so pushing the same way again moves at once. Held from
  // 10.0 s, a direction fires at 10.0, then from 10.4 and about every 0.12 s after.
  if (wanted != heldDirection_) {
    heldDirection_ = wanted;
    nextRepeat_ = now + kRepeatDelay;
    return wanted;
  }
  if (wanted != glm::vec2(0.0f) && now >= nextRepeat_) {
    nextRepeat_ = now + kRepeatPeriod;
    return wanted;
  }
  return glm::vec2(0.0f);
}

void FocusNavigator::move(glm::vec2 dir) {
  Button* from = focused_.get();
  if (!from) return;
  if (from->onAdjust && dir.y == 0.0f) {
    from->onAdjust(dir.x > 0.0f ? 1 : -1);
    return;
  }
  const glm::vec2 origin = centreOf(*from);
  Button* best = nullptr;
  float bestScore = 0.0f;
  for (Button* b : candidates_) {
    const glm::vec2 d = centreOf(*b) - origin;
    // Moving right, a button at offset (100, 0) scores 100 and one at (40, 40) scores 40 + 2 * 40
    // = 120, so the first wins. Equal scores keep the one drawn earlier.
    const float along = glm::dot(d, dir);
    if (b == from || along < 1.0f) continue;
    // Straight ahead beats nearer but off to the side.
    const float score = along + 2.0f * std::abs(d.x * dir.y - d.y * dir.x);
    if (!best || score < bestScore) {
      best = b;
      bestScore = score;
    }
  }
  if (!best) return;
  focused_ = best;
  if (FocusPanel* p = panel_.get()) p->lastFocus_ = best;
}

bool FocusNavigator::back(FocusPanel* panel) {
  // Pause is back too where there is a back: Start resumes as Esc does.
  const bool asked = InputBindings::pressed("back") || InputBindings::pressed("pause");
  if (!panel || !asked || !isCandidate(panel->backButton)) return false;
  panel->backButton->press();
  panel->backButton->release(true);
  return true;
}

void FocusNavigator::shortcuts() {
  // Let go first, so an action released and pressed again can take a button below. A reference
  // that has become null is dropped without a release.
  for (auto it = shortcutHeld_.begin(); it != shortcutHeld_.end();) {
    Button* b = it->second.get();
    if (b && InputBindings::held(it->first)) {
      ++it;
      continue;
    }
    if (b) b->release(true);
    it = shortcutHeld_.erase(it);
  }
  for (Button* b : buttons_) {
    // One action holds one button at a time: of several sharing a shortcut, the first drawn that
    // qualifies gets it.
    if (b->shortcut.empty() || !b->interactable || shortcutHeld_.contains(b->shortcut)) continue;
    if (!InputBindings::pressed(b->shortcut) || !reachable(drawn_, *b)) continue;
    shortcutHeld_[b->shortcut] = b;
    b->press();
  }
}

void FocusNavigator::beginFrame() {
  if (listening_) return;
  // Most frames of play show no panel and press nothing: no canvas walk then.
  // While a replay plays, the keys and the pad are the watcher's, whose
  // controls take no focus; the game's buttons are the tape's.
  const bool replaying = InputTape::mode() == InputTape::Mode::Playing;
  // A held shortcut or press keeps the frame running after the last panel closes, so its release
  // is still delivered.
  if (replaying || (FocusPanel::shown() == 0 && shortcutHeld_.empty() && !pressing_ && !Input::anyPressed())) {
    focused_ = nullptr;
    panel_ = nullptr;
    candidates_.clear();
    return;
  }
  refreshLayout();
  FocusPanel* panel = front_;
  findCandidates();
  chooseFocus(panel);

  if (const glm::vec2 dir = direction(); dir != glm::vec2(0.0f)) move(dir);

  if (Button* pressed = pressing_.get(); pressed && InputBindings::released("press")) {
    pressing_ = nullptr;
    // If focus moved while the key was down, the old button gets release(false).
    clicked_ = pressed == focused_.get();
    pressed->release(clicked_);
  }
  if (Button* focus = focused_.get(); focus && InputBindings::pressed("press")) {
    pressing_ = focus;
    focus->press();
  }
  // Back comes first and excludes shortcuts, so one Esc cannot both close a menu and trigger a
  // button bound to the same key.
  if (!back(panel)) shortcuts();
}

}  // namespace platform
