#pragma once
#include <glm/glm.hpp>
#include <string>

#include "platform/ui/UiElement.h"

namespace platform {

// A text label; drawn with an outline so it reads over the 3D view.
class Text : public UiElement {
 public:
  enum class Align { Left, Center, Right };

  std::string text;
  float fontSize = 28.0f;  // reference pixels
  glm::vec4 color{1.0f};
  Align align = Align::Center;
  bool bold = false;
  bool outline = true;
  bool mirrored = false;  // on a screen laid out right to left: Left and Right alignment swap
};

}  // namespace platform
