#pragma once
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

#include "levels/Level.h"
#include "levels/RouteLine.h"

// What a designer writes for one level (docs/levels.md): the route as
// control points with corner radii, and every place along it as metres
// along the route and metres to its right. Read and checked here, field
// by field, with a limit on every list and number; LevelDerivation makes
// the playable Level from it.
struct LevelSource {
  // Something beside or on the route: `at` metres along it, `side` metres
  // to its right (negative: left).
  struct Spot {
    float at = 0.0f;
    float side = 0.0f;
  };
  struct Patch {
    Spot spot;
    glm::vec2 size{10.0f};  // across, along the route
  };
  struct Actor {
    std::vector<RouteLine::Corner> loop;
    float speed = 7.0f;
    glm::vec3 colour{0.7f};
    // x, z of stopping points besides the ones derived where the loop
    // crosses the route
    std::vector<glm::vec2> stops;
  };

  std::string name;
  std::string district;
  Level::Theme theme;
  unsigned seed = 1;
  float roadWidth = 10.0f;
  std::vector<RouteLine::Corner> route;
  float start = 10.0f;            // metres along the route where the bus stands
  glm::vec2 driver{12.0f, 0.0f};  // right, ahead of the bus
  std::vector<Spot> bays;
  // The last bay is a loading bay off this side of the route (-1 left,
  // 1 right), backed into; 0: it is on the route.
  int backIn = 0;
  std::vector<glm::vec2> passengers;  // right, ahead of their bay
  std::vector<float> checkpoints;
  std::vector<Spot> coinBoxes;
  std::vector<float> checkposts;
  std::vector<Patch> water;
  std::vector<Patch> failureZones;
  std::vector<Patch> fords;
  std::vector<Patch> bridges;  // rivers the route crosses on a bridge: size across, along
  std::vector<std::vector<RouteLine::Corner>> roads;
  std::vector<Actor> roadActors;
  // The patches of each kind LevelElements declares, by its field.
  std::map<std::string, std::vector<Patch>> elements;
  // Game seconds until the time-up, for a level of the player's own; 0 when
  // the file gives none. Shipped levels keep the clock of their index.
  float clock = 0.0f;

  // The districts of each mode, in the order docs/levels.md lists them.
  static const std::vector<std::string>& districts(int mode);

  // The mode the file's "mode" field names (0 city, 1 off-road), or -1 when
  // it names none: a level kept outside the mode folders must name it.
  static int modeOf(const std::string& text);
  // "city" or "offroad", as the "mode" field writes it.
  static const std::string& modeName(int mode);

  // Checks text that came from `fileName` (named in messages); on a problem
  // `error` gets "file: field: reason" and the rest is left default.
  static LevelSource parse(const std::string& text, const std::string& fileName, int mode);
  std::string error;
};
