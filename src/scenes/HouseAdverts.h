#pragma once

class VehicleCatalog;

// Hands the local advert service the game's own adverts: each bus of the
// showroom and both modes, painted. A real network's service has its own.
class HouseAdverts {
 public:
  static void install(const VehicleCatalog& catalog);
};
