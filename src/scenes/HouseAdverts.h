#pragma once

class VehicleCatalog;

// Hands the local advert service the game's own adverts (each bus of the
// showroom and both modes, painted) and the pictures of the maker's other
// games for its full-screen cards. A real network's service has its own.
class HouseAdverts {
 public:
  static void install(const VehicleCatalog& catalog);
};
