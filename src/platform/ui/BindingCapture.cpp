/*
 * Polls once a frame for the next press after listen(), and goes through finish() before either
 * callback runs. listen() and finish() stop and restart the FocusNavigator as a pair, so each way
 * out of a wait has to pass through finish().
 */
#include "platform/ui/BindingCapture.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/ui/FocusNavigator.h"

namespace platform {

void BindingCapture::listen(PlayerOptions::Device device, Caught caught, std::function<void()> gaveUp) {
  device_ = device;
  caught_ = std::move(caught);
  gaveUp_ = std::move(gaveUp);
  since_ = Time::unscaledTime();
  listening_ = true;
  Engine::get().service<FocusNavigator>().setListening(true);
}

void BindingCapture::finish() {
  listening_ = false;
  if (auto* navigator = Engine::get().findService<FocusNavigator>()) navigator->setListening(false);
}

void BindingCapture::update() {
  if (!listening_) return;
  const bool keyboard = device_ == PlayerOptions::Device::Keyboard;
  const std::vector<std::string> wanted = keyboard ? Input::keysPressed() : Input::buttonsPressed();
  const std::vector<std::string> other = keyboard ? Input::buttonsPressed() : Input::keysPressed();
  const bool touched = std::any_of(Input::pointers().begin(), Input::pointers().end(),
                                   [](const Pointer& p) { return p.pressedThisFrame; });
  if (!wanted.empty()) {
    // Copied, with finish() run first, so the callback may call listen() again: that replaces
    // caught_, and a finish() afterwards would stop the new wait.
    const Caught caught = caught_;
    finish();
    caught(wanted.front());
  } else if (!other.empty() || touched || Time::unscaledTime() - since_ >= kPatience) {
    const auto gaveUp = gaveUp_;
    finish();
    if (gaveUp) gaveUp();
  }
}

// Ends the wait without calling either callback.
void BindingCapture::onDisable() {
  if (listening_) finish();
}

}  // namespace platform
