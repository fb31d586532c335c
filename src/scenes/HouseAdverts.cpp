/*
 * Paints the banner and card pictures for the local advert service and hands them over, doing
 * nothing when another service is current. Both lists are function statics, filled by the first
 * call that gets past that check, so later calls pass on the same pictures and captions, even with
 * a different catalogue.
 */
#include "scenes/HouseAdverts.h"

#include <fmt/format.h>

#include "art/Pictures.h"
#include "platform/ads/AdService.h"
#include "platform/ads/LocalAdService.h"
#include "platform/ui/Catalogue.h"
#include "scenes/VehicleCatalog.h"

using platform::tr;

void HouseAdverts::install(const VehicleCatalog& catalog) {
  auto* local = dynamic_cast<platform::LocalAdService*>(&platform::AdService::current());
  // Returning here also leaves the statics below unpainted, since they are initialised only when
  // control reaches them.
  if (!local) return;
  // Painted once for the run: the service keeps them across scene loads.
  static const std::vector<platform::LocalAdService::HouseAdvert> adverts = [&catalog] {
    std::vector<platform::LocalAdService::HouseAdvert> all;
    for (const VehicleEntry& bus : catalog.vehicles()) {
      const std::string line =
          bus.price == 0 ? tr("The {bus}: yours from the first day", {{"bus", bus.name}})
                         : tr("The {bus}: {price} coins in the showroom",
                              {{"bus", bus.name}, {"price", platform::Catalogue::current().number(bus.price)}});
      // Each advert carries its picture at two sizes, a 156 by 52 strip and a 292 by 180 card.
      all.push_back({line, Pictures::bus(bus.name, bus.geometry, bus.colour, 156, 52),
                     Pictures::bus(bus.name, bus.geometry, bus.colour, 292, 180)});
    }
    all.push_back(
        {tr("City duty: 15 levels of stops and passengers"), Pictures::mode(0, 156, 52), Pictures::mode(0, 292, 180)});
    all.push_back({tr("Off-road: 15 levels over the hills"), Pictures::mode(1, 156, 52), Pictures::mode(1, 292, 180)});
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
