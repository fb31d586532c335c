#pragma once
#include <functional>

#include "platform/core/Behaviour.h"

namespace platform {

class Button;
class Image;
class Text;

// A value from 0 to 1 on a button: a bar filled to the value and the value
// in per cent. Left and right step it; a press or a drag on the bar puts it
// where the pointer is, in whole steps.
class Slider : public Behaviour {
 public:
  float step = 0.1f;
  // After each change the player makes; not after setValue.
  std::function<void(float)> onChange;

  // A slider on `button`, showing itself in `bar` (a horizontal fill) and `label`.
  static Slider& attach(Button& button, Image& bar, Text& label, float value);

  float value() const { return value_; }
  void setValue(float value);  // shown at once
  void stepBy(int steps);

  void update() override;

 private:
  void choose(float value);

  Button* button_ = nullptr;
  Image* bar_ = nullptr;
  Text* label_ = nullptr;
  float value_ = 0.0f;
};

}  // namespace platform
