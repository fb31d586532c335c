#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

// One level's places, read from data/levels/<city|offroad>/NN.json. Pure
// data: loading touches no scene, so the gameplay scene reads every level
// on its worker thread. Positions are metres ([x, z] on the ground, or
// [x, y, z]); headings are degrees clockwise from above, 0 facing -Z.
//
// A file that fails any check yields an empty level whose error() names
// the file, the field and the reason; the level's container then stays empty.
class LevelFile {
 public:
  struct Pose {
    glm::vec3 position{0.0f};
    float heading = 0.0f;
  };
  // A box on the ground: water, failure zones, stopping points.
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
  };
  struct Prop {
    glm::vec3 position{0.0f};
    float scale = 1.0f;
  };

  Pose busStart;
  Pose driverStart;
  std::vector<Pose> passengers;  // waiting places, by passenger index
  // Passenger i's walk, in world space as the bus stands in its bay, from
  // its waiting place to the bus door (the steps inside are the bus's own).
  std::vector<std::vector<glm::vec3>> passengerPaths;
  std::vector<Pose> bays;                 // in the order they are served
  std::vector<std::vector<Pose>> arrows;  // route arrows, one group per bay
  // From the bus start through every bay in order: drawn as the road,
  // followed by the autopilot.
  std::vector<glm::vec3> route;
  float roadWidth = 10.0f;
  std::vector<std::vector<glm::vec3>> roads;  // more roads (the actors' loops)
  std::vector<Pose> checkpoints;
  std::vector<glm::vec3> coinBoxes;
  std::vector<Pose> checkposts;
  std::vector<Area> water;
  std::vector<Area> failureZones;
  std::vector<Actor> roadActors;
  std::vector<Building> buildings;
  std::vector<Prop> trees;
  std::vector<Prop> rocks;

  // "levels/city/01.json": the file of a mode (0 city, 1 off-road) and level, under the data directory.
  static std::string relativePath(int mode, int level);
  // Reads and checks a file; `mode` and `level` set the counts the flow needs.
  static LevelFile load(const std::string& path, int mode, int level);
  // Checks text that came from `fileName` (named in messages).
  static LevelFile parse(const std::string& text, const std::string& fileName, int mode, int level);

  bool ok() const { return error_.empty(); }
  // Empty when the level loaded; otherwise "file: field: reason".
  const std::string& error() const { return error_; }

 private:
  std::string error_;
};
