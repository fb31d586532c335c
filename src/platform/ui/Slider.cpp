/*
 * Makes a button act as a slider: steps and pointer drags change one stored value. Both go through
 * choose(), which snaps to a step and reports the change, and setValue(), which clamps and
 * refreshes the bar and label. Create it with attach(), since the other methods use the pointers
 * set there.
 */
#include "platform/ui/Slider.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace platform {

Slider& Slider::attach(Button& button, Image& bar, Text& label, float value) {
  auto& slider = button.object().add<Slider>();
  slider.button_ = &button;
  slider.bar_ = &bar;
  slider.label_ = &label;
  bar.fillMethod = Image::Fill::Horizontal;
  button.onAdjust = [&slider](int steps) { slider.stepBy(steps); };
  slider.setValue(value);
  return slider;
}

void Slider::setValue(float value) {
  value_ = std::clamp(value, 0.0f, 1.0f);
  bar_->setFillAmount(value_);
  label_->text = fmt::format("{}%", static_cast<int>(std::lround(value_ * 100.0f)));
}

void Slider::stepBy(int steps) {
  // From a value between steps (one read from a file), to the next whole one that way.
  const float at = value_ / step;
  // With step 0.1, 0.57 is 5.7 steps, so one up floors to 5 and lands on 0.6; the 1e-3 lets 2.9999
  // count as 3.
  const float whole = steps > 0 ? std::floor(at + 1e-3f) : std::ceil(at - 1e-3f);
  choose((whole + static_cast<float>(steps)) * step);
}

void Slider::choose(float value) {
  // Whole steps, so what is stored reads as what is shown.
  const float stepped = std::clamp(std::round(value / step) * step, 0.0f, 1.0f);
  // A pointer held still comes here on every update; without this, onChange would repeat.
  if (std::abs(stepped - value_) < 1e-4f) return;
  setValue(stepped);
  if (onChange) onChange(value_);
}

void Slider::update() {
  if (!button_->pressed()) return;
  const auto& canvas = Engine::get().service<Canvas>();
  for (const Pointer& p : Input::pointers()) {
    if (!p.down || canvas.pressedBy(p.id) == nullptr) continue;
    const UiElement* held = canvas.pressedBy(p.id);
    bool onThis = false;
    // The pressed element may be a child of the button, so climb its parents.
    for (const SceneObject* o = &held->object(); o && !onThis; o = o->parent()) onThis = o == &button_->object();
    if (!onThis) continue;
    const glm::vec4 r = bar_->canvasRect();
    choose((canvas.toCanvas(p.position).x - r.x) / std::max(r.z, 1.0f));
  }
}

}  // namespace platform
