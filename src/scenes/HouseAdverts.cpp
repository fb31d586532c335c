#include "scenes/HouseAdverts.h"

#include <fmt/format.h>

#include "art/Pictures.h"
#include "platform/ads/AdService.h"
#include "platform/ads/LocalAdService.h"
#include "scenes/VehicleCatalog.h"

void HouseAdverts::install(const VehicleCatalog& catalog) {
  auto* local = dynamic_cast<platform::LocalAdService*>(&platform::AdService::current());
  if (!local) return;
  // Painted once for the run: the service keeps them across scene loads.
  static const std::vector<platform::LocalAdService::HouseAdvert> adverts = [&catalog] {
    std::vector<platform::LocalAdService::HouseAdvert> all;
    for (const VehicleEntry& bus : catalog.vehicles()) {
      const std::string line = bus.price == 0 ? fmt::format("The {}: yours from the first day", bus.name)
                                              : fmt::format("The {}: {} coins in the showroom", bus.name, bus.price);
      all.push_back({line, Pictures::bus(bus.name, bus.geometry, bus.colour, 156, 52),
                     Pictures::bus(bus.name, bus.geometry, bus.colour, 292, 180)});
    }
    all.push_back(
        {"City duty: 15 levels of stops and passengers", Pictures::mode(0, 156, 52), Pictures::mode(0, 292, 180)});
    all.push_back({"Off-road: 15 levels over the hills", Pictures::mode(1, 156, 52), Pictures::mode(1, 292, 180)});
    return all;
  }();
  local->setHouseAdverts(adverts);
  static const std::vector<std::shared_ptr<const platform::Sprite>> games = [] {
    std::vector<std::shared_ptr<const platform::Sprite>> all;
    for (int i = 0; i < static_cast<int>(platform::LocalAdService::houseGames().size()); ++i) {
      all.push_back(Pictures::otherGame(i, 560, 280));
    }
    return all;
  }();
  local->setHouseGamePictures(games);
}
