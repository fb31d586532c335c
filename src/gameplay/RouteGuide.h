#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "levels/RouteLine.h"
#include "platform/core/Behaviour.h"

namespace platform {
class Image;
class SceneObject;
}  // namespace platform

// Rides on the player's bus and knows where it is on the route: the
// furthest route metre it has driven on the road, which checkpoints, coin
// boxes, checkposts and bays it has reached, and where the nearest road is.
// Off the road it points the way back (a HUD arrow, one on the map, and the
// Back to the road button); facing against the route, driving on, it says
// so.
class RouteGuide : public platform::Behaviour {
 public:
  static constexpr float kWrongWayAngle = 120.0f;  // degrees against the route
  static constexpr float kWrongWaySpeed = 2.0f;    // m/s forward
  static constexpr float kWrongWaySeconds = 3.0f;
  // m of route short of a place not yet reached that Back to the road
  // keeps: the bus's nose stays clear of it.
  static constexpr float kShortOf = 12.0f;
  // m the furthest metre may jump on at once: more is the route passing
  // near itself (a crossing), unless the bus then drives on along the new
  // stretch for kSettled (it cut across to it).
  static constexpr float kLongestStride = 40.0f;
  static constexpr float kSettled = 20.0f;
  static constexpr float kFrameStride = 5.0f;  // m a frame's drive moves the metre at most

  static constexpr const char* kBay = "Park";  // the tag of the bays' trigger

  // Something on the route Back to the road must not put the bus past
  // before the bus has been there: through its trigger, or (all but a bay)
  // driving past it on the road.
  struct Place {
    float metre = 0.0f;
    glm::vec3 position{0.0f};
    std::string tag;  // the trigger's tag that reaches it; "Park" for a bay
    bool reached = false;
  };

  RouteLine route;
  float roadWidth = 10.0f;
  float reverseFrom = -1.0f;            // route metre where a bay backed into begins; negative: none
  std::vector<Place> places;            // in any order; bays in the order they are served
  platform::Image* arrow = nullptr;     // on the HUD, up is the bus's forward
  platform::Image* mapArrow = nullptr;  // on the map, beside the bus marker
  platform::SceneObject* wrongWay = nullptr;
  platform::SceneObject* backButton = nullptr;  // shown with the arrow

  // Marks the places a level lists from their route metres.
  void addPlace(glm::vec3 position, const std::string& tag);

  float furthest() const { return furthest_; }
  // The bus is further than a road width from the route.
  bool offRoad() const { return offRoad_; }
  bool wrongWayShown() const { return wrongWayFor_ >= kWrongWaySeconds; }
  // Where Back to the road puts the bus: the furthest metre reached, short
  // of every place not reached yet, before a bay's backing begins.
  float returnMetre() const;
  // The bus was put back at `metre`.
  void returnedTo(float metre);

  void onFirstFrame() override;
  void update() override;
  void onTriggerEnter(platform::Collider& other) override;

 private:
  void point(glm::vec3 toRoute, const glm::vec3& forward, const glm::vec3& right);

  void track(float metre);

  float furthest_ = 0.0f;
  float last_ = -1.0f;  // the last metre on the road; negative: off it since
  float run_ = 0.0f;    // m driven on the road since the metre last jumped
  bool offRoad_ = false;
  float wrongWayFor_ = 0.0f;
};
