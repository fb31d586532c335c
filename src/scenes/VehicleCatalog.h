#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/vehicle/VehicleGeometry.h"
#include "platform/vehicle/VehicleTuning.h"

// One bus of data/vehicles.json, as the showroom shows it and the gameplay
// scene drives it. Both scenes index the same list by vehicle number.
struct VehicleEntry {
  std::string name;
  glm::vec3 colour{1.0f};
  int price = 0;
  // Its model file, models/<model>.glb beside the list (built from
  // art/buses/<model>.py); several buses may share one.
  std::string model = "shuttle";
  // Body and wheels, from the file's length, wheel count (the long buses
  // carry a second rear axle) and wheel size.
  platform::VehicleGeometry geometry = platform::VehicleGeometry::bus(11.0f, 4, 0.44f);
  // Bars and the physics derived from them (plus the file's optional mass).
  platform::VehicleTuning tuning;
};

// The buses of the game. A file that fails any check is reported once (file,
// field, reason) and the built-in list is used instead, so a bad edit never
// leaves the showroom empty or half-filled.
class VehicleCatalog {
 public:
  // The catalog of Application::dataDirectory() + "/vehicles.json", read on
  // first use and again only when the data directory changes. Safe to call
  // from a scene's background preparation.
  static const VehicleCatalog& get();

  // Reads one file; on error logs the message and returns the defaults with
  // error() set.
  static VehicleCatalog load(const std::string& path);
  // Parses text that came from `fileName` (named in messages).
  static VehicleCatalog parse(const std::string& text, const std::string& fileName);
  static VehicleCatalog defaults();

  const std::vector<VehicleEntry>& vehicles() const { return vehicles_; }
  // Each bus's model name, in the list's order.
  std::vector<std::string> models() const;
  int count() const { return static_cast<int>(vehicles_.size()); }
  // Entry `index`, clamped into the list (a stored choice may outlive a shorter file).
  const VehicleEntry& at(int index) const;
  // Empty when the file was used; otherwise "file: field: reason".
  const std::string& error() const { return error_; }

 private:
  std::vector<VehicleEntry> vehicles_;
  std::string error_;
};
