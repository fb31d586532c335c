#include "gameplay/RouteGuide.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/VehicleController.h"

namespace {
constexpr float kReachedWithin = 10.0f;  // m from a trigger to the place it stands for

void setShown(platform::SceneObject* o, bool shown) {
  if (o && o->activeSelf() != shown) o->setActive(shown);
}
}  // namespace

void RouteGuide::addPlace(glm::vec3 position, const std::string& tag) {
  float metre = 0.0f;
  route.distanceTo(position, &metre);
  places.push_back({metre, position, tag, false});
}

void RouteGuide::onFirstFrame() {
  route.distanceTo(transform().position(), &furthest_);
  last_ = -1.0f;
  run_ = 0.0f;
  offRoad_ = false;
  wrongWayFor_ = 0.0f;
}

float RouteGuide::returnMetre() const {
  float metre = furthest_;
  for (const Place& p : places) {
    if (!p.reached) metre = std::min(metre, p.metre - kShortOf);
  }
  if (reverseFrom >= 0.0f) metre = std::min(metre, reverseFrom);
  return std::clamp(metre, 0.0f, route.length());
}

void RouteGuide::returnedTo(float metre) {
  furthest_ = std::max(furthest_, metre);
  last_ = -1.0f;
  offRoad_ = false;
  wrongWayFor_ = 0.0f;
}

void RouteGuide::update() {
  if (route.length() <= 0.0f) return;
  const platform::Transform& bus = transform();
  const glm::vec3 at = bus.position();
  float metre = 0.0f;
  const float away = route.distanceTo(at, &metre);
  offRoad_ = away > roadWidth;
  track(metre);

  glm::vec3 forward = bus.forward();
  forward.y = 0.0f;
  forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : platform::kForward;
  const glm::vec3 right{-forward.z, 0.0f, forward.x};

  // Backing into a bay drives against the route's last stretch on purpose.
  const auto* vehicle = object().get<platform::VehicleController>();
  const float speed = vehicle ? vehicle->speed() : 0.0f;
  const bool backing = reverseFrom >= 0.0f && metre >= reverseFrom;
  const float against = glm::degrees(std::acos(std::clamp(glm::dot(forward, route.directionAt(metre)), -1.0f, 1.0f)));
  const bool wrong = !backing && speed > kWrongWaySpeed && against > kWrongWayAngle;
  wrongWayFor_ = wrong ? wrongWayFor_ + platform::Time::deltaTime() : 0.0f;
  setShown(wrongWay, wrongWayShown());

  point(route.pointAt(metre) - at, forward, right);
  setShown(backButton, offRoad_);
}

void RouteGuide::track(float metre) {
  if (offRoad_) {
    last_ = -1.0f;
    return;
  }
  const bool steady = last_ >= 0.0f && std::abs(metre - last_) <= kFrameStride;
  run_ = steady ? run_ + std::abs(metre - last_) : 0.0f;
  last_ = metre;
  if (metre <= furthest_ || (metre > furthest_ + kLongestStride && run_ < kSettled)) return;
  // Driven past on the road, a coin box in the other lane was reached too;
  // not across a jump back onto it, and never a bay, which must be held.
  for (Place& p : places) {
    if (steady && !p.reached && p.tag != kBay && p.metre > furthest_ && p.metre <= metre) p.reached = true;
  }
  furthest_ = metre;
}

// The arrows turn towards the nearest point of the route, as seen with the
// bus's forward up the screen.
void RouteGuide::point(glm::vec3 toRoute, const glm::vec3& forward, const glm::vec3& right) {
  const float degrees = glm::degrees(std::atan2(glm::dot(toRoute, right), glm::dot(toRoute, forward)));
  for (platform::Image* a : {arrow, mapArrow}) {
    if (!a) continue;
    setShown(&a->object(), offRoad_);
    a->rotation = degrees;
  }
  if (mapArrow && offRoad_) {
    const float reach = mapArrow->size.y;  // out from the bus marker, its way
    const float r = glm::radians(degrees);
    mapArrow->offset = glm::vec2(std::sin(r), -std::cos(r)) * reach;
  }
}

void RouteGuide::onTriggerEnter(platform::Collider& other) {
  const platform::SceneObject& item = other.object();
  const glm::vec3 at = item.transform().position();
  Place* nearest = nullptr;
  float best = kReachedWithin;
  for (Place& p : places) {
    if (p.reached || !item.compareTag(p.tag)) continue;
    const float d = glm::distance(glm::vec2(p.position.x, p.position.z), glm::vec2(at.x, at.z));
    if (d <= best) {
      best = d;
      nearest = &p;
    }
  }
  if (nearest) nearest->reached = true;
}
