/*
 * Builds the two look axes once a frame and hands them out by name. beginFrame follows one claimed
 * pointer, takes its movement since the previous frame, adds the pad stick and look keys, and
 * stores the clamped result that get reads until the next frame.
 */
#include "platform/input/TouchAxes.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/input/DeadZone.h"
#include "platform/prefs/InputBindings.h"
#include "platform/ui/Canvas.h"

namespace platform {
namespace {
// The stick is held, not swept, so it gives much less per frame than a drag can.
constexpr float kStickLook = 0.15f;
}  // namespace

float TouchAxes::get(std::string_view name) {
  TouchAxes& axes = Engine::get().service<TouchAxes>();
  if (name == "Horizontal") return axes.axes_.x;
  if (name == "Vertical") return axes.axes_.y;
  // insert tells whether the name is new, so a caller polling a wrong name every frame logs it
  // once.
  if (axes.unknown_.insert(std::string(name)).second) Log::line("TouchAxes: no axis named \"{}\"", name);
  return 0.0f;
}

void TouchAxes::beginFrame() {
  const Canvas& canvas = Engine::get().service<Canvas>();
  glm::vec2 drag{0.0f};
  const Pointer* held = nullptr;
  if (pointer_) {
    for (const Pointer& p : Input::pointers()) {
      if (p.id == *pointer_) {
        held = &p;
        break;
      }
    }
    if (held && held->down) {
      const glm::vec2 now = canvas.toCanvas(held->position);
      drag = now - last_;
      last_ = now;
    } else {
      pointer_.reset();
    }
  }
  // Also reached when the claimed pointer was dropped just above, so a new press can take over in
  // the same frame.
  if (!pointer_) {
    for (const Pointer& p : Input::pointers()) {
      if (!p.pressedThisFrame || !p.down) continue;
      if (canvas.hit(canvas.toCanvas(p.pressPosition))) continue;
      pointer_ = p.id;
      // Starting from the current position leaves the drag at 0 for the frame of the press.
      last_ = canvas.toCanvas(p.position);
      break;
    }
  }
  const float lookKeys =
      static_cast<float>(InputBindings::held("look-right")) - static_cast<float>(InputBindings::held("look-left"));
  const glm::vec2 stick(applyDeadZone(Input::axis(GamepadAxis::RightX)) + lookKeys,
                        -applyDeadZone(Input::axis(GamepadAxis::RightY)));
  // At sensitivity 0.02 a drag of 10 points to the right gives 0.2; a stick value of 1 adds 0.15.
  axes_ = glm::clamp(glm::vec2(drag.x, -drag.y) * sensitivity + stick * kStickLook, glm::vec2(-1.0f), glm::vec2(1.0f));
}

}  // namespace platform
