#pragma once
#include <cstdint>
#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"

namespace platform {

// Placement of a HUD element on the 1280x720 reference canvas (origin
// top-left, y down), scaled to fit the window. The anchor is a point of the
// parent's rectangle (0,0 top-left .. 1,1 bottom-right); `offset` moves the
// element's pivot from it; `pivot` is the point of the element itself that
// sits there. A stretch anchor (anchorMin != anchorMax) sizes the element
// with its parent, `size` then being added to the stretched size.
//
// The parent rectangle is that of the nearest ancestor carrying a UiElement;
// an element without one (a root element) is placed in the whole window
// (Canvas::screenRect()), so edge anchors follow the real window edges.
class UiElement : public Behaviour {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 offset{0.0f};
  glm::vec2 size{100.0f, 100.0f};
  // Takes pointer presses (so nothing below it gets them) when true.
  bool blocksPointer = false;
  // Degrees clockwise about the pivot, as drawn (the steering wheel turns).
  // Hit testing follows the turn, the element's own and its ancestors'.
  float rotation = 0.0f;
  // On a root element: higher draws (and takes presses) over lower, whatever
  // the scene order. Advert overlays sit on top of every scene's HUD.
  int sortOrder = 0;
  // An on-screen stand-in for keys and sticks (pedals, wheel, joystick):
  // neither drawn nor pressed, with what it holds, while the player's last
  // input came from the keyboard or a gamepad; a touch brings it back.
  bool touchOnly = false;
  // The player's own controls and dialogs: neither drawn nor pressed by a
  // pointer, with what it holds, while a replay plays; the replay's tape
  // still presses its buttons, so the recorded run goes as it went.
  bool playerOnly = false;

  void setAnchor(glm::vec2 anchor) { anchorMin = anchorMax = anchor; }
  void stretch() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    size = glm::vec2(0.0f);
  }

  // The rectangle on the reference canvas, unturned: x, y top-left, z, w width, height.
  glm::vec4 canvasRect() const;
  // The pivot's canvas point: the centre of `rotation`.
  glm::vec2 pivotPoint() const;
  // Whether the point lies on the element as drawn (turns included).
  bool contains(glm::vec2 canvasPoint) const;
  // The nearest ancestor element, or null for a root element.
  UiElement* parentElement() const;

 private:
  // Placing an element asks for its ancestors many times a frame: the
  // answer holds until the tree changes.
  mutable UiElement* parentElement_ = nullptr;
  mutable std::uint64_t parentSeen_ = ~std::uint64_t{0};
};

}  // namespace platform
