#include "platform/input/PointerCapture.h"

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiElement.h"

namespace platform {
namespace {
// A press on a child that blocks (a knob, a label) still belongs to the element.
bool landsOn(const UiElement& element, const UiElement* hit) {
  if (!hit) return false;
  for (const SceneObject* o = &hit->object(); o; o = o->parent()) {
    if (o == &element.object()) return true;
  }
  return false;
}
}  // namespace

bool PointerCapture::update(const UiElement& element) {
  const Canvas& canvas = Engine::get().service<Canvas>();
  const auto& pointers = Input::pointers();
  if (id_) {
    const Pointer* mine = nullptr;
    for (const Pointer& p : pointers) {
      if (p.id == *id_) {
        mine = &p;
        break;  // a lifted pointer stays listed for its last frame, ahead of a new one with its id
      }
    }
    if (mine && mine->down) {
      point_ = canvas.toCanvas(mine->position);
      return true;
    }
    id_.reset();
  }
  for (const Pointer& p : pointers) {
    if (!p.pressedThisFrame || !p.down) continue;
    if (!landsOn(element, canvas.hit(canvas.toCanvas(p.pressPosition)))) continue;
    id_ = p.id;
    point_ = canvas.toCanvas(p.position);
    return true;
  }
  return false;
}

}  // namespace platform
