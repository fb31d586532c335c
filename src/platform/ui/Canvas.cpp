/*
 * Maps window pixels to canvas points, flattens both scenes into one back-to-front list, and turns
 * pointers into button presses. drawList() is the base: hit() searches it from its end, and
 * beginFrame() uses hit() both where a pointer goes down and where it lifts. pressed_ carries a
 * pointer's element from the one moment to the other. Each frame takes the UI scale first, then
 * the tape's button events while a replay plays, then the pointers.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/InputTape.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/PlayerOptions.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiElement.h"

namespace platform {
namespace {
glm::vec2 window() {
  const glm::vec2 size = Input::windowSize();
  // A window without area would make scale() 0, and toCanvas() divides by it.
  return size.x > 0.0f && size.y > 0.0f ? size : Canvas::kReference;
}

glm::vec2 offsetFor(float scale) { return 0.5f * (window() - Canvas::kReference * scale); }

float uiScaleInForce() { return std::clamp(PlayerOptions::get()->uiScale, PlayerOptions::kMinUiScale, 1.0f); }

// The elements under one root element, which share its sortOrder.
struct Layer {
  int sortOrder = 0;
  std::vector<UiElement*> elements;
};

// `layer` is the index of the enclosing root element's layer, or -1 above any element.
void collect(SceneObject& object, int layer, bool touchShown, std::vector<Layer>& layers) {
  if (!object.activeInHierarchy()) return;
  const auto elements = object.getAll<UiElement>();
  // One touchOnly element hides its object with everything under it.
  if (!touchShown && std::any_of(elements.begin(), elements.end(), [](const UiElement* e) { return e->touchOnly; })) {
    return;
  }
  // An object with no element passes -1 on, so each branch below it opens its own layer. An index
  // is handed down, not a reference, because push_back may move the layers.
  if (layer < 0 && !elements.empty()) {
    layers.push_back({elements.front()->sortOrder, {}});
    layer = static_cast<int>(layers.size()) - 1;
  }
  for (UiElement* e : elements) {
    if (e->enabled()) layers[static_cast<std::size_t>(layer)].elements.push_back(e);
  }
  for (Transform* child : object.transform().children()) collect(child->object(), layer, touchShown, layers);
}

// A press on a blocking part of a button (an icon, a badge) is the button's.
Button* buttonAt(UiElement* hit) {
  for (SceneObject* o = hit ? &hit->object() : nullptr; o; o = o->parent()) {
    if (auto* b = o->get<Button>()) return b;
  }
  return nullptr;
}

bool within(const UiElement* hit, const UiElement& element) {
  for (const SceneObject* o = hit ? &hit->object() : nullptr; o; o = o->parent()) {
    if (o == &element.object()) return true;
  }
  return false;
}
}  // namespace

// Set here too, so scale() is right before the first beginFrame().
Canvas::Canvas() : uiScale_(uiScaleInForce()) {}

float Canvas::scale() const {
  const glm::vec2 w = window();
  return std::min(w.x / kReference.x, w.y / kReference.y) * uiScale_;
}

glm::vec2 Canvas::toCanvas(glm::vec2 windowPoint) const {
  const float s = scale();
  return (windowPoint - offsetFor(s)) / s;
}

glm::vec2 Canvas::toWindow(glm::vec2 canvasPoint) const {
  const float s = scale();
  return canvasPoint * s + offsetFor(s);
}

glm::vec4 Canvas::screenRect() const {
  // A 1920x720 window at UI scale 1 has scale min(1.5, 1) = 1 and offset (320, 0), so the result
  // is (-320, 0, 1920, 720).
  const glm::vec2 origin = toCanvas(glm::vec2(0.0f));
  const glm::vec2 extent = window() / scale();
  return {origin.x, origin.y, extent.x, extent.y};
}

std::vector<UiElement*> Canvas::drawList() const {
  std::vector<Layer> layers;
  Engine& engine = Engine::get();
  const bool touchShown = Input::lastDevice() == InputDevice::Touch;
  for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()}) {
    for (SceneObject* root : scene->roots()) collect(*root, -1, touchShown, layers);
  }
  std::stable_sort(layers.begin(), layers.end(),
                   [](const Layer& a, const Layer& b) { return a.sortOrder < b.sortOrder; });
  std::vector<UiElement*> list;
  for (const Layer& layer : layers) list.insert(list.end(), layer.elements.begin(), layer.elements.end());
  return list;
}

UiElement* Canvas::hit(glm::vec2 canvasPoint) const {
  const auto list = drawList();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if ((*it)->blocksPointer && (*it)->contains(canvasPoint)) return *it;
  }
  return nullptr;
}

UiElement* Canvas::pressedBy(int pointerId) const {
  auto it = pressed_.find(pointerId);
  return it == pressed_.end() ? nullptr : it->second.get();
}

namespace {
// The shown button a replay names.
Button* recordedButton(const std::string& path) {
  Button* found = nullptr;
  // An event whose button is not active and enabled finds nothing here, and beginFrame() drops it.
  Engine::get().forEachActiveObject([&](SceneObject& o) {
    Button* button = o.get<Button>();
    if (button && button->enabled() && o.path() == path) found = button;
    return found == nullptr;
  });
  return found;
}
}  // namespace

void Canvas::beginFrame() {
  uiScale_ = uiScaleInForce();
  if (InputTape::mode() == InputTape::Mode::Playing) {
    const InputTape::Applying fromTape;
    for (const InputTape::ButtonEvent& e : InputTape::dueButtons()) {
      if (Button* button = recordedButton(e.path)) e.press ? button->press() : button->release(e.over);
    }
  }
  const bool playing = InputTape::mode() == InputTape::Mode::Playing;
  // A copy: handlers may move pointers (scripts) while we walk them.
  const std::vector<Pointer> pointers = Input::pointers();
  for (const Pointer& p : pointers) {
    if (p.pressedThisFrame) {
      UiElement* target = hit(toCanvas(p.pressPosition));
      Button* button = buttonAt(target);
      // While a replay plays, the pointers reach only the watcher's own controls.
      if (playing && (!button || button->taped)) continue;
      // Kept even when no button was hit, since pressedBy() answers for plain elements too.
      pressed_[p.id] = Ref<UiElement>(target);
      if (button) button->press();
    }
    // Not an else: a pointer pressed and lifted within one frame is pressed above and released
    // below in the same pass.
    if (p.down) continue;
    auto it = pressed_.find(p.id);
    if (it == pressed_.end()) continue;
    UiElement* target = it->second.get();
    // Erased before the release, so handlers that ask pressedBy() find the pointer gone.
    pressed_.erase(it);
    // pressed() is false when the press was refused or the button was hidden meanwhile.
    if (Button* button = buttonAt(target); button && button->pressed()) {
      // The frontmost blocker at the lift point must belong to the button; a blocking panel that
      // opened over it makes this a release without a click.
      button->release(within(hit(toCanvas(p.position)), *button));
    }
  }
}

}  // namespace platform
