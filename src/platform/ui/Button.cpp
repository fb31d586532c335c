/*
 * Holds one press at a time in pressed_ and runs the handler lists from it: press() and release()
 * ask the tape first, while hiding goes straight to letGo().
 */
#include "platform/ui/Button.h"

#include <algorithm>
#include <cmath>

#include "platform/core/InputTape.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace platform {
namespace {
// A copy, so a handler may add or clear handlers while they run.
void fire(std::vector<std::function<void()>> handlers) {
  for (auto& handler : handlers) handler();
}
}  // namespace

void Button::press() {
  if (!interactable || pressed_) return;
  if (taped && !InputTape::letButton(object().path(), true, false)) return;
  pressed_ = true;
  fire(onPress);
}

void Button::release(bool over) {
  if (!pressed_) return;
  if (taped && !InputTape::letButton(object().path(), false, over)) return;
  letGo(over);
}

void Button::letGo(bool over) {
  if (!pressed_) return;
  // Cleared before the handlers run: one that hides the button comes back here through onDisable()
  // and must not fire the release twice.
  pressed_ = false;
  fire(onRelease);
  if (over && interactable) fire(onClick);
}

glm::vec4 Button::tint() const {
  if (!interactable) return disabledTint;
  return pressed_ ? pressedTint : normalTint;
}

float Button::shinePhase() const {
  const double elapsed = Time::unscaledTime() - shownAt_;
  // 3 s after showing, 3 mod 2.5 leaves 0.5, a phase of 0.2.
  return static_cast<float>(std::fmod(std::max(elapsed, 0.0), double{kShinePeriod}) / kShinePeriod);
}

void Button::onEnable() { shownAt_ = Time::unscaledTime(); }

void Button::onDisable() { letGo(false); }

}  // namespace platform
