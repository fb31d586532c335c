#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "platform/vehicle/VehicleGeometry.h"

namespace platform {
class Sprite;
}

// Flat pictures painted in code for adverts and promotion cards: the game's
// own buses and modes for its house adverts, and the maker's other games
// (in the order of LocalAdService::houseGames()) for the promotion cards.
class Pictures {
 public:
  // A bus of the catalogue from the side, on a road, shaped by its geometry.
  static std::shared_ptr<const platform::Sprite> bus(const std::string& name, const platform::VehicleGeometry& geometry,
                                                     glm::vec3 colour, int width, int height);
  // Mode 0 the city, mode 1 the off-road hills.
  static std::shared_ptr<const platform::Sprite> mode(int mode, int width, int height);
  // Another game of the maker: 0 Desert Convoy, 1 Harbour Tug Master,
  // 2 Mountain Rescue Heli, 3 Cargo Train Pilot.
  static std::shared_ptr<const platform::Sprite> otherGame(int index, int width, int height);
  static constexpr int kOtherGames = 4;
};
