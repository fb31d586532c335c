#pragma once
#include <glm/glm.hpp>
#include <memory>

#include "platform/ui/UiElement.h"

namespace platform {

class Sprite;

// A coloured or pictured rectangle; with a fill it shows only part of itself.
// Fills grow from the left (Horizontal), from the bottom (Vertical), or
// clockwise from twelve o'clock (Radial).
class Image : public UiElement {
 public:
  enum class Fill { None, Horizontal, Vertical, Radial };

  // The part of a straight fill that shows: its canvas rect (unturned) and
  // the matching sprite UVs (u0, v0, u1, v1; v0 at the top).
  struct Visible {
    glm::vec4 rect;
    glm::vec4 uv;
  };

  glm::vec4 color{1.0f};
  std::shared_ptr<const Sprite> sprite;  // none: plain colour
  Fill fillMethod = Fill::None;
  float cornerRadius = 0.0f;  // reference pixels, for plain colour rectangles

  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount);  // clamped to 0..1

  // The whole element for None and Radial; the filled part otherwise.
  Visible visiblePart() const;
  // Radial fill: degrees shown, clockwise from the top (0..360).
  float radialDegrees() const { return fillMethod == Fill::Radial ? 360.0f * fillAmount_ : 360.0f; }
  // The colour to draw with: `color`, times the button look for buttons.
  virtual glm::vec4 drawColor() const { return color; }

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace platform
