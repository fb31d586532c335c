/*
 * Maps window pixels to canvas points and back, builds the back-to-front list of HUD elements, and
 * turns pointer presses and lifts into button presses and releases. The list comes from walking
 * both scenes into layers, one for each outermost element, and sorting the layers. It is cached,
 * and drawListHolds() decides on each request whether it can be used again. Hit testing reads the
 * same list from its end, so what is drawn last is hit first. beginFrame() refreshes the UI scale,
 * then applies the replay's button events, then the live pointers, and keeps in pressed_ what each
 * held pointer went down on.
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
// An empty window counts as the reference size, so scale() does not become zero and toCanvas() has
// something to divide by.
glm::vec2 window() {
  const glm::vec2 size = Input::windowSize();
  return size.x > 0.0f && size.y > 0.0f ? size : Canvas::kReference;
}

// Half of what the scaled reference leaves free on each axis. A 1024x768 window at scale 0.8 holds
// a 1024x576 reference, so the offset is (0, 96), and window y = 0 becomes canvas y = -96 / 0.8 =
// -120.
glm::vec2 offsetFor(float scale) { return 0.5f * (window() - Canvas::kReference * scale); }

float uiScaleInForce() { return std::clamp(PlayerOptions::get()->uiScale, PlayerOptions::kMinUiScale, 1.0f); }

// The elements under one root element, which share its sortOrder (that of
// `first`, the first element met).
struct Layer {
  const UiElement* first = nullptr;
  std::vector<UiElement*> elements;
};

struct Walk {
  bool touchShown = false;
  bool replaying = false;
  std::vector<Layer> layers;
  std::vector<const UiElement*> hiddenBy;
};

// `layer` is the index of the enclosing root element's layer, or -1 above any element.
void collect(SceneObject& object, int layer, Walk& walk) {
  // An inactive object drops its whole subtree, while a disabled element further down drops only
  // itself and its children are still walked.
  if (!object.activeInHierarchy()) return;
  const auto elements = object.getAll<UiElement>();
  if (walk.replaying &&
      std::any_of(elements.begin(), elements.end(), [](const UiElement* e) { return e->playerOnly; })) {
    return;
  }
  if (!walk.touchShown) {
    const auto touchOnly =
        std::find_if(elements.begin(), elements.end(), [](const UiElement* e) { return e->touchOnly; });
    if (touchOnly != elements.end()) {
      // Remembered so that drawListHolds() can tell when this element stops being touchOnly and
      // its subtree has to come back.
      walk.hiddenBy.push_back(*touchOnly);
      return;
    }
  }
  // The outermost object with elements opens the layer even if its first element is disabled.
  // `layer` is passed by value, so siblings without an element above them each open their own.
  if (layer < 0 && !elements.empty()) {
    walk.layers.push_back({elements.front(), {}});
    layer = static_cast<int>(walk.layers.size()) - 1;
  }
  for (UiElement* e : elements) {
    if (e->enabled()) walk.layers[static_cast<std::size_t>(layer)].elements.push_back(e);
  }
  for (Transform* child : object.transform().children()) collect(child->object(), layer, walk);
}

// A press on a blocking part of a button (an icon, a badge) is the button's.
Button* buttonAt(UiElement* hit) {
  for (SceneObject* o = hit ? &hit->object() : nullptr; o; o = o->parent()) {
    if (auto* b = o->get<Button>()) return b;
  }
  return nullptr;
}

// True when the hit is on the element's object or below it, so lifting over a button's icon still
// counts as over the button. A null hit is within nothing.
bool within(const UiElement* hit, const UiElement& element) {
  for (const SceneObject* o = hit ? &hit->object() : nullptr; o; o = o->parent()) {
    if (o == &element.object()) return true;
  }
  return false;
}
}  // namespace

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

// In a 1600x720 window at scale 1 the offset is (160, 0), which gives (-160, 0, 1600, 720).
glm::vec4 Canvas::screenRect() const {
  const glm::vec2 origin = toCanvas(glm::vec2(0.0f));
  const glm::vec2 extent = window() / scale();
  return {origin.x, origin.y, extent.x, extent.y};
}

// The key is compared first because the checks after it follow cached pointers, so the tree
// version has to change whenever a cached element goes away. touchOnly matters only while touch
// controls are hidden: left-out elements must still have it and listed ones must still lack it.
bool Canvas::drawListHolds(const DrawListKey& key) const {
  if (key != drawListKey_) return false;
  const auto reordered = [](const auto& layer) { return layer.first->sortOrder != layer.second; };
  const auto shown = [](const UiElement* e) { return !e->touchOnly; };
  return std::none_of(layerOrders_.begin(), layerOrders_.end(), reordered) &&
         (key.touchShown || (std::none_of(hiddenBy_.begin(), hiddenBy_.end(), shown) &&
                             std::all_of(drawList_.begin(), drawList_.end(), shown)));
}

std::vector<UiElement*> Canvas::drawList() const { return drawList(Input::touchControlsShown()); }

// There is one cache for both values of touchShown, so asking with the other value walks the
// scenes again. Callers get a copy, which a later rebuild does not disturb.
std::vector<UiElement*> Canvas::drawList(bool touchShown) const {
  const bool replaying = InputTape::mode() == InputTape::Mode::Playing;
  const DrawListKey key{SceneObject::treeVersion(), touchShown, replaying};
  if (drawListHolds(key)) return drawList_;
  Walk walk{touchShown, replaying, {}, {}};
  Engine& engine = Engine::get();
  for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()}) {
    for (SceneObject* root : scene->roots()) collect(*root, -1, walk);
  }
  // Whole layers move, never single elements: orders 0, 5, 0 put the third layer before the
  // second, and the two zeros keep their scene order.
  std::stable_sort(walk.layers.begin(), walk.layers.end(),
                   [](const Layer& a, const Layer& b) { return a.first->sortOrder < b.first->sortOrder; });
  drawList_.clear();
  layerOrders_.clear();
  for (const Layer& layer : walk.layers) {
    drawList_.insert(drawList_.end(), layer.elements.begin(), layer.elements.end());
    layerOrders_.emplace_back(layer.first, layer.first->sortOrder);
  }
  hiddenBy_ = std::move(walk.hiddenBy);
  drawListKey_ = key;
  return drawList_;
}

UiElement* Canvas::hit(glm::vec2 canvasPoint) const { return hitIn(drawList(), canvasPoint); }

UiElement* Canvas::fingerHit(glm::vec2 canvasPoint) const { return hitIn(drawList(true), canvasPoint); }

UiElement* Canvas::hitIn(const std::vector<UiElement*>& list, glm::vec2 canvasPoint) {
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
  // An event whose path matches no enabled button on an active object is dropped by beginFrame().
  Button* found = nullptr;
  Engine::get().forEachActiveObject([&](SceneObject& o) {
    Button* button = o.get<Button>();
    if (button && button->enabled() && o.path() == path) found = button;
    return found == nullptr;
  });
  return found;
}
}  // namespace

void Canvas::beginFrame() {
  // Read before any point is converted, so all of the frame's hits use one scale.
  uiScale_ = uiScaleInForce();
  if (InputTape::mode() == InputTape::Mode::Playing) {
    // Lives exactly as long as the taped events are being applied, and ends before the live
    // pointers are handled.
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
      // Stored even when nothing was hit; the lift then finds no button and only clears the entry.
      pressed_[p.id] = Ref<UiElement>(target);
      if (button) button->press();
    }
    // A pointer pressed and lifted within one frame comes through here as well, so it gets its
    // press and its release in the same pass.
    if (p.down) continue;
    auto it = pressed_.find(p.id);
    if (it == pressed_.end()) continue;
    UiElement* target = it->second.get();
    // Erased before the release, whose handlers may run other code that looks at pressed_.
    pressed_.erase(it);
    if (Button* button = buttonAt(target); button && button->pressed()) {
      // The hit is taken anew at the lift position, so a blocking element that now covers the
      // button makes `over` false.
      button->release(within(hit(toCanvas(p.position)), *button));
    }
  }
}

}  // namespace platform
