/*
 * Works out where an element lies on the canvas and whether a point hits it. Rectangles are
 * computed on demand by recursing through parentElement() up to the canvas's screen rectangle, so
 * a moved ancestor carries its descendants along. Rotation is left out of the rectangles and is
 * handled in contains() alone.
 */
#include "platform/ui/UiElement.h"

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace platform {
namespace {
// Turns v by `degrees` clockwise on the y-down canvas.
glm::vec2 turn(glm::vec2 v, float degrees) {
  const float a = glm::radians(degrees);
  const float c = std::cos(a), s = std::sin(a);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}
}  // namespace

UiElement* UiElement::parentElement() const {
  // A null answer is cached too, so root elements also skip the walk while the tree version stays
  // the same.
  if (parentSeen_ == SceneObject::treeVersion()) return parentElement_;
  parentElement_ = nullptr;
  for (SceneObject* o = object().parent(); o && !parentElement_; o = o->parent()) parentElement_ = o->get<UiElement>();
  parentSeen_ = SceneObject::treeVersion();
  return parentElement_;
}

glm::vec4 UiElement::canvasRect() const {
  const UiElement* parent = parentElement();
  const glm::vec4 p = parent ? parent->canvasRect() : Engine::get().service<Canvas>().screenRect();
  const glm::vec2 origin(p.x, p.y), extent(p.z, p.w);
  const glm::vec2 low = origin + anchorMin * extent;
  const glm::vec2 high = origin + anchorMax * extent;
  const glm::vec2 dimensions = high - low + size;
  // For a stretched element the pivot also picks the point between the two anchors, so pivot 0.5
  // with no offset keeps it centred whatever size adds.
  const glm::vec2 at = glm::mix(low, high, pivot) + offset - pivot * dimensions;
  return {at.x, at.y, dimensions.x, dimensions.y};
}

glm::vec2 UiElement::pivotPoint() const {
  const glm::vec4 r = canvasRect();
  return glm::vec2(r.x, r.y) + pivot * glm::vec2(r.z, r.w);
}

bool UiElement::contains(glm::vec2 canvasPoint) const {
  // Undo the turns from the root element down to this one, each about its own pivot.
  std::vector<const UiElement*> chain;
  for (const UiElement* e = this; e; e = e->parentElement()) chain.push_back(e);
  glm::vec2 p = canvasPoint;
  // The root goes first because a child's pivotPoint() ignores its ancestors' turns: the point
  // must be freed of those before it is compared with that pivot.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if ((*it)->rotation == 0.0f) continue;
    const glm::vec2 centre = (*it)->pivotPoint();
    p = centre + turn(p - centre, -(*it)->rotation);
  }
  const glm::vec4 r = canvasRect();
  // Right and bottom edges are excluded, so touching neighbours don't both claim a point on their
  // border.
  return p.x >= r.x && p.x < r.x + r.z && p.y >= r.y && p.y < r.y + r.w;
}

}  // namespace platform
