/*
 * Keeps the corner map in step with whoever is being followed, the bus or the active driver.
 * lateUpdate() first stores the followed position and heading in centre_ and heading_, then sets
 * the camera and places the markers and route dots. toMap() reads both fields, so they must be
 * current before anything is placed. The route points are copied once, in onFirstFrame(), so
 * points moved or added later are not picked up.
 */
#include "gameplay/MiniMap.h"

#include <algorithm>
#include <cmath>

#include "gameplay/LevelControlling.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

void MiniMap::onFirstFrame() {
  route_.clear();
  // A level without a "Route" object leaves the list empty, and placeRoute() then hides all the
  // dots.
  if (const platform::SceneObject* route = platform::SceneObject::find("Route")) {
    for (const platform::Transform* point : route->transform().children()) route_.push_back(point->position());
  }
}

// Measures the offset from the centre along the followed object's right and forward axes, then
// scales metres to canvas points. Forward is negated because up the screen is negative y: with a
// 200-point frame and a 70 m radius, a point 35 m ahead lands at (0, -50). The radius must not be
// zero.
glm::vec2 MiniMap::toMap(glm::vec3 world) const {
  const glm::vec3 forward = platform::fromHeading(heading_) * platform::kForward;
  const glm::vec3 right = platform::fromHeading(heading_) * platform::kRight;
  const glm::vec3 offset = world - centre_;
  const float half = frame ? frame->size.x * 0.5f : 100.0f;
  return glm::vec2(glm::dot(offset, right), -glm::dot(offset, forward)) * (half / radius);
}

void MiniMap::lateUpdate() {
  LevelControlling* level = LevelControlling::Instance();
  const platform::SceneObject* bus = level ? level->selectedBus() : nullptr;
  if (!bus || !frame) return;
  const platform::SceneObject* walker = level->driver && level->driver->activeInHierarchy() ? level->driver : nullptr;
  const platform::Transform& pose = (walker ? walker : bus)->transform();
  centre_ = pose.position();
  const glm::vec3 forward = pose.forward();
  // A pose facing straight up or down has no usable heading, so the map keeps its last one.
  if (std::abs(forward.x) + std::abs(forward.z) > 1e-4f) heading_ = platform::headingOf(forward);
  placeCamera(pose);

  if (busMarker) busMarker->offset = glm::vec2(0.0f);
  if (bayMarker) {
    const platform::Transform* bay = level->parkingPointObject;
    const bool marked = bay && bay->object().activeInHierarchy();
    bayMarker->object().setActive(marked);
    if (marked) placeMarker(*bayMarker, bay->position());
  }
  if (doorMarker) {
    // The entry point is looked up just while the driver is on foot; otherwise the marker is
    // hidden.
    const platform::SceneObject* door = walker ? bus->child("BusEnterPoint") : nullptr;
    const bool marked = door && door->activeInHierarchy();
    doorMarker->object().setActive(marked);
    if (marked) placeMarker(*doorMarker, door->transform().position());
  }
  placeRoute(centre_);
}

void MiniMap::placeMarker(platform::Image& marker, glm::vec3 world) const {
  glm::vec2 at = toMap(world);
  // The limit is a circle, drawn in by half the marker's width so the icon does not stick out: a
  // 200-point frame and a 20-point marker give 90.
  const float rim = frame->size.x * 0.5f - marker.size.x * 0.5f;
  if (glm::length(at) > rim) at = glm::normalize(at) * rim;  // off the map: at the rim, its way
  marker.offset = at;
}

// The map's camera over the bus, turned with it, drawing into the frame.
void MiniMap::placeCamera(const platform::Transform& bus) {
  if (!camera) return;
  platform::Transform& t = camera->transform();
  // The camera keeps its own height and follows in x and z alone.
  t.setPosition({bus.position().x, t.position().y, bus.position().z});
  // The right-hand rotation applies first: the camera is tipped to look down, then turned to the
  // heading.
  t.setRotation(platform::fromHeading(heading_) * glm::angleAxis(glm::radians(-90.0f), platform::kRight));
  camera->orthographic = true;
  camera->mapView = true;
  camera->orthographicSize = radius;
  auto* canvas = platform::Engine::get().findService<platform::Canvas>();
  const glm::vec2 window = platform::Input::windowSize();
  // A window without size would divide by zero below; the camera keeps its previous viewport.
  if (!canvas || window.x <= 0.0f || window.y <= 0.0f) return;
  const glm::vec4 rect = frame->canvasRect();
  const glm::vec2 topLeft = canvas->toWindow({rect.x, rect.y});
  const glm::vec2 bottomRight = canvas->toWindow({rect.x + rect.z, rect.y + rect.w});
  // The viewport is in fractions of the window with y counted from the bottom, while window points
  // count from the top. In a window 1000 high, a frame ending at 300 starts at 0.7.
  camera->viewport = {topLeft.x / window.x, 1.0f - bottomRight.y / window.y, (bottomRight.x - topLeft.x) / window.x,
                      (bottomRight.y - topLeft.y) / window.y};
}

// Dots from the route point nearest the bus onwards, one every dotSpacing
// metres, as far as the map reaches; the rest hidden.
void MiniMap::placeRoute(glm::vec3 bus) {
  std::size_t shown = 0;
  if (route_.size() >= 2) {
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < route_.size(); ++i) {
      if (glm::distance(route_[i], bus) < glm::distance(route_[nearest], bus)) nearest = i;
    }
    const float half = frame->size.x * 0.5f - 4.0f;
    // What is left of the spacing carries over each route point, so dots stay evenly spaced round
    // bends. With 12 m spacing and a 10 m segment, a dot falls at 6 m, the next is due at 18 m,
    // and so lies 8 m into the following segment.
    float next = dotSpacing * 0.5f;  // metres into the segment where the next dot goes
    bool onMap = true;
    for (std::size_t i = nearest; onMap && i + 1 < route_.size() && shown < routeDots.size(); ++i) {
      const float length = glm::distance(route_[i], route_[i + 1]);
      for (; next <= length && shown < routeDots.size(); next += dotSpacing) {
        const glm::vec2 at = toMap(glm::mix(route_[i], route_[i + 1], next / std::max(length, 1e-4f)));
        // The first dot outside the square ends the whole row, even if the route comes back onto
        // the map further on.
        onMap = std::abs(at.x) <= half && std::abs(at.y) <= half;
        if (!onMap) break;
        routeDots[shown]->offset = at;
        routeDots[shown]->object().setActive(true);
        ++shown;
      }
      next -= length;
    }
  }
  // Dots shown in an earlier frame stay active until switched off here.
  for (std::size_t i = shown; i < routeDots.size(); ++i) routeDots[i]->object().setActive(false);
}
