#pragma once
#include <glm/glm.hpp>

#include "platform/core/EngineSystem.h"

namespace platform {

class UiElement;

// The HUD: turns window pointers into canvas points and presses on the
// topmost active element that blocks the pointer. Elements are drawn in
// scene order (later on top), children over parents; `sortOrder` on a root
// lifts a whole panel. Reference resolution 1280x720, scaled to fit.
class Canvas : public EngineSystem {
 public:
  static constexpr glm::vec2 kReference{1280.0f, 720.0f};

  int order() const override { return -100; }  // right after raw input
  void beginFrame() override;

  // Scale and offset that map canvas points to window pixels.
  float scale() const;
  glm::vec2 toCanvas(glm::vec2 windowPoint) const;
  glm::vec2 toWindow(glm::vec2 canvasPoint) const;

  // The element a press at this canvas point lands on, if any.
  UiElement* hit(glm::vec2 canvasPoint) const;
};

}  // namespace platform
