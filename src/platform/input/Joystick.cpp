#include "platform/input/Joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Input.h"
#include "platform/core/InputTape.h"
#include "platform/core/SceneObject.h"
#include "platform/input/DeadZone.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/InputBindings.h"

namespace platform {
namespace {
glm::vec2 atMostOne(glm::vec2 v) {
  const float length = glm::length(v);
  return length > 1.0f ? v / length : v;
}

float keys(const char* minus, const char* plus) {
  return static_cast<float>(InputBindings::held(plus)) - static_cast<float>(InputBindings::held(minus));
}

float radiusOf(const glm::vec4& rect) { return 0.5f * std::min(rect.z, rect.w); }
}  // namespace

glm::vec2 Joystick::value() const { return InputTape::stick(liveValue()); }

glm::vec2 Joystick::liveValue() const {
  // Switched off (with its panel, once the soldier boards), it walks no one.
  if (!object().activeInHierarchy()) return glm::vec2(0.0f);
  const glm::vec2 scripted = ScriptedInput::stick();
  if (scripted != glm::vec2(0.0f)) return scripted;
  if (touch_ != glm::vec2(0.0f)) return touch_;
  const bool run = InputBindings::held("run");
  const glm::vec2 fromKeys = atMostOne({keys("steer-left", "steer-right"), keys("brake", "throttle")});
  return atMostOne(fromKeys * (run ? 1.0f : jogReach) + padValue(run));
}

// A curve through the jog at half deflection and the whole reach at the
// rim, so a thumb can walk as slowly as it likes.
glm::vec2 Joystick::padValue(bool run) const {
  // Gamepad Y grows downwards.
  const glm::vec2 pad =
      atMostOne({applyDeadZone(Input::axis(GamepadAxis::LeftX)), -applyDeadZone(Input::axis(GamepadAxis::LeftY))});
  const float push = glm::length(pad);
  if (push <= 0.0f) return pad;
  if (run) return pad / push;
  // Never above the straight line, whatever the jog.
  const float exponent = std::max(std::log(std::clamp(jogReach, 1e-3f, 1.0f)) / std::log(0.5f), 1.0f);
  return pad / push * std::pow(push, exponent);
}

void Joystick::onDisable() {
  UiElement::onDisable();
  capture_.release();
  touch_ = glm::vec2(0.0f);
  moveKnob(glm::vec2(0.0f));
}

void Joystick::update() {
  UiElement::update();
  touch_ = glm::vec2(0.0f);
  if (capture_.update(*this)) {
    const glm::vec4 rect = canvasRect();
    const float radius = radiusOf(rect);
    // A rect without size gives radius 0; touch_ then stays 0 instead of being divided by it.
    if (radius > 0.0f) {
      glm::vec2 offset = capture_.point() - (glm::vec2(rect.x, rect.y) + 0.5f * glm::vec2(rect.z, rect.w));
      offset.y = -offset.y;  // the canvas counts y downwards
      touch_ = atMostOne(offset / radius);
    }
  }
  moveKnob(value());
}

void Joystick::moveKnob(glm::vec2 v) {
  // The rest offset is read once, before the first move; read later, it would take an already
  // displaced knob as the centre.
  if (!knobFound_) {
    knobFound_ = true;
    if (!knob) {
      if (SceneObject* child = object().child("Knob")) knob = child->get<UiElement>();
    }
    if (knob) knobRest_ = knob->offset;
  }
  if (!knob) return;
  knob->offset = knobRest_ + glm::vec2(v.x, -v.y) * radiusOf(canvasRect());
}

}  // namespace platform
