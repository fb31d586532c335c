#pragma once
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "levels/LevelRules.h"
#include "levels/RouteLine.h"
#include "levels/Terrain.h"
#include "platform/vehicle/VehicleGeometry.h"

// One level as the game plays it: the designer's places (LevelSource)
// with everything that follows from them worked out (LevelDerivation).
// Pure data, made on any thread. Positions are metres; headings are
// degrees clockwise from above, 0 facing -Z.
struct Level {
  struct Pose {
    glm::vec3 position{0.0f};
    float heading = 0.0f;
  };
  // A box on the ground: water, failure zones, mud, stopping points.
  struct Area {
    Pose pose;
    glm::vec3 size{1.0f};
  };
  // Another vehicle driving a closed waypoint loop, halted at its stopping points.
  struct Actor {
    glm::vec3 colour{0.7f};
    float speed = 6.0f;
    std::vector<glm::vec3> waypoints;
    std::vector<Area> stoppingPoints;
  };
  struct Building {
    Pose pose;
    glm::vec3 size{10.0f};
    glm::vec3 colour{0.7f};
    bool plain = false;  // no windows or door: containers, fences, towers
  };
  // A ring road round a kerbed island that the route drives round.
  struct Roundabout {
    std::size_t point = 0;  // its index among the route's points in the file
    glm::vec3 centre{0.0f};
    float radius = 0.0f;  // of the ring's middle
    // Route arc lengths: where it joins and leaves the ring, and where the
    // paved mouths onto the ring begin and end.
    float onRing = 0.0f, offRing = 0.0f;
    float mouthFrom = 0.0f, mouthTo = 0.0f;
    float islandRadius(float roadWidth) const { return radius - roadWidth * 0.5f; }
  };
  struct Prop {
    glm::vec3 position{0.0f};
    float scale = 1.0f;
  };
  // The sky and light of a level: a time of day and a weather.
  enum class Time { Dawn, Noon, Dusk, Night };
  enum class Weather { Clear, Overcast, Fog, Rain, SandStorm };
  struct Theme {
    Time time = Time::Noon;
    Weather weather = Weather::Clear;
  };

  // Where the soldier boards, in the bus's frame: on the ground beside the
  // door, clear of the bus's side.
  static constexpr glm::vec3 kEntryPoint{platform::VehicleGeometry::kWidth * 0.5f + 1.4f, 0.0f,
                                         platform::VehicleGeometry::kDoorZ};

  // The painted bay, across and along: the bus must fit inside.
  static constexpr glm::vec2 kBaySize{3.8f, 14.0f};

  int mode = 0;
  std::string name;
  float clock = 0.0f;  // the file's own clock in game seconds (LevelSource::clock); 0 when none
  std::string district;
  Theme theme;
  LevelRules::Plan plan = LevelRules::Plan::SingleStop;

  Pose busStart;
  Pose driverStart;              // facing the entry point
  glm::vec3 entryPoint{0.0f};    // kEntryPoint as the bus starts
  std::vector<Pose> passengers;  // waiting places, by passenger index
  // Passenger i's walk, in world space as the bus stands in its bay, from
  // its waiting place to the bus door (the steps inside are the bus's own).
  std::vector<std::vector<glm::vec3>> passengerPaths;
  std::vector<Pose> bays;                 // in the order they are served
  std::vector<float> bayDistances;        // metres along the route of each bay
  std::vector<std::vector<Pose>> arrows;  // route arrows, one group per bay
  // From behind the bus start through every bay in order: drawn as the
  // road, followed by the autopilot.
  RouteLine route;
  // Metres of `route`; kept too on a level refused for a place past the end
  // of its road, for --check-levels to report. 0 when no road could be drawn.
  float routeLength = 0.0f;
  float roadWidth = 10.0f;
  std::vector<RouteLine> roads;  // side streets, rings, their arms and the actors' loops
  std::vector<Roundabout> roundabouts;
  // A last bay backed into: the route runs past the yard's mouth to where
  // the bus stops (this arc length) and then backs, tail first, into the
  // bay at the back of the yard. Negative when every bay is driven into.
  float reverseFrom = -1.0f;
  Area yard;  // the paved yard round a bay backed into
  bool backIn() const { return reverseFrom >= 0.0f; }
  std::vector<Pose> checkpoints;
  std::vector<glm::vec3> coinBoxes;
  std::vector<Pose> checkposts;
  std::vector<Area> water;
  std::vector<Area> failureZones;
  std::vector<Area> fords;  // shallow water across a track, fails nothing
  // Decks carrying the route over a river (its water beside them, in
  // `water`, and under them, in `fords`): road width across, deck height,
  // length with its ramps.
  std::vector<Area> bridges;
  std::vector<Actor> roadActors;
  std::vector<Building> buildings;
  std::vector<Prop> trees;
  std::vector<Prop> rocks;
  Terrain terrain;  // off-road only; empty in the city
  // The patches of each kind LevelElements declares, by its field.
  std::map<std::string, std::vector<Area>> elements;

  // Every list of patches on the ground, named as in the source: water,
  // failure zones, each kind's, fords.
  std::vector<std::pair<std::string, const std::vector<Area>*>> patchLists() const {
    std::vector<std::pair<std::string, const std::vector<Area>*>> lists{{"water", &water},
                                                                        {"failureZones", &failureZones}};
    for (const auto& [field, areas] : elements) lists.emplace_back(field, &areas);
    lists.emplace_back("fords", &fords);
    return lists;
  }

  bool ok() const { return error.empty(); }
  // Empty when the level loaded; otherwise "file: field: reason".
  std::string error;
};
