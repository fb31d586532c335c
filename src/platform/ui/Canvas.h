#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <utility>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"

namespace platform {

class UiElement;

// The HUD: turns window pointers into canvas points and presses on the
// topmost active element that blocks the pointer.
//
// Scaling: the 1280x720 reference canvas is scaled uniformly to fit inside
// the window (scale = min(w/1280, h/720)) and centred. Root elements are laid
// out in the whole window expressed in canvas points (screenRect()): on 16:9
// that is exactly the reference, on 4:3 it is 1280x960 starting at y = -120.
// So edge-anchored HUD reaches the real window edges (no letterbox), while
// centred panels keep their reference size and stay whole.
//
// The player's UI scale (PlayerOptions::uiScale) multiplies that scale, up
// to 1: the layouts need the whole reference, so the fit is as large as the
// UI can be without parts leaving the window or running into each other;
// smaller leaves more of the view (a big screen seen from near).
//
// Order: elements are drawn in scene order, depth first (the active scene's
// roots, then the persistent scene's), later siblings over earlier ones and
// children over parents; `sortOrder` on a root element lifts its whole
// subtree (stable, so equal orders keep scene order). Presses go to the
// frontmost element that blocks the pointer, so a button under a blocking
// panel is not pressed through it; a button that is not interactable blocks
// but is not pressed.
//
// Pointers: each pointer id is handled on its own, so two buttons can be
// held at once (pedals and the stick). A press reaches Button::press() of
// the element hit or of its nearest button ancestor (an icon that blocks is
// part of its button); its release always reaches Button::release(), with
// `over` true (a click) only when the pointer is lifted over that button.
// On-screen controls that follow a drag (stick, wheel) claim their finger
// with PointerCapture, which asks hit() at the press point; pressedBy()
// tells which element a held pointer went down on.
class Canvas : public EngineSystem {
 public:
  static constexpr glm::vec2 kReference{1280.0f, 720.0f};

  Canvas();

  int order() const override { return -100; }  // right after raw input
  void beginFrame() override;

  // Scale and offset that map canvas points to window pixels.
  float scale() const;
  glm::vec2 toCanvas(glm::vec2 windowPoint) const;
  glm::vec2 toWindow(glm::vec2 canvasPoint) const;
  // The whole window in canvas points (x, y, width, height): where root
  // elements are anchored.
  glm::vec4 screenRect() const;

  // The element a press at this canvas point lands on, if any.
  UiElement* hit(glm::vec2 canvasPoint) const;
  // The same for a finger or mouse press yet to come: the press brings the
  // on-screen controls back, so they count even while put away.
  UiElement* fingerHit(glm::vec2 canvasPoint) const;
  // The element the held pointer went down on (the hit at its press), or null.
  UiElement* pressedBy(int pointerId) const;

  // Every element to draw (active in the hierarchy and enabled, not
  // touchOnly while Input::touchControlsShown() is false, not playerOnly
  // while a replay plays), back to front. Hit testing
  // walks the same list from the front.
  std::vector<UiElement*> drawList() const;

 private:
  // The scenes hold thousands of objects and the HUD a few hundred: the
  // list is walked out again only once the tree or the device changed, a
  // replay began or ended, or a field it was sorted or left out by
  // (sortOrder, touchOnly).
  struct DrawListKey {
    std::uint64_t tree = ~std::uint64_t{0};
    bool touchShown = false;
    bool replaying = false;
    bool operator==(const DrawListKey&) const = default;
  };
  bool drawListHolds(const DrawListKey& key) const;
  std::vector<UiElement*> drawList(bool touchShown) const;
  static UiElement* hitIn(const std::vector<UiElement*>& list, glm::vec2 canvasPoint);
  mutable DrawListKey drawListKey_;
  mutable std::vector<UiElement*> drawList_;
  mutable std::vector<std::pair<const UiElement*, int>> layerOrders_;  // each layer's first element and its order
  mutable std::vector<const UiElement*> hiddenBy_;                     // the touchOnly element each left-out object has
  std::map<int, Ref<UiElement>> pressed_;
  float uiScale_ = 1.0f;  // the options' scale, read once a frame
};

}  // namespace platform
