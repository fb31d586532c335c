#pragma once
#include <glm/glm.hpp>
#include <memory>

#include "platform/ui/UiElement.h"

namespace platform {

class Sprite;

// A coloured or pictured rectangle; with a fill it shows only part of itself.
class Image : public UiElement {
 public:
  enum class Fill { None, Horizontal, Vertical, Radial };

  glm::vec4 color{1.0f};
  std::shared_ptr<const Sprite> sprite;  // none: plain colour
  Fill fillMethod = Fill::None;
  float cornerRadius = 0.0f;

  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount);  // clamped to 0..1

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace platform
