#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneReferences.h"

// The places of one level: where the bus, the driver and the passengers
// start, the bays in the order they are served, and their route arrows.
// It moves the one parking target from bay to bay and sends passengers in
// and out; when that happens is decided by the bus and the passengers.
class LevelWiseControllingCity : public platform::Behaviour {
 public:
  // The scene references it reads, each listed once: the scene check and
  // the tests walk this list.
  platform::SceneReferences references() const;

  platform::Transform* startPos = nullptr;
  platform::Transform* driverPos = nullptr;
  std::vector<platform::Transform*> vehicleParkPos;
  std::vector<platform::SceneObject*> civilainsToPick;
  std::vector<platform::SceneObject*> arrowsPickPointWise;
  std::vector<platform::Transform*> passengerPickPos;
  // By bay: backed into, tail first (its trigger then sits at its back).
  std::vector<bool> tailFirst;

  static LevelWiseControllingCity* instance();
  // Only the selected level's container is active, so the search finds the
  // layout being played.
  static LevelWiseControllingCity* Instance();

  void SettingParkingPosition(int parkNo);
  // Releases passenger civilianNo onto its walking path to the bus.
  void PassengerControlFunc(int civilianNo);
  // Every passenger walks back out of the bus.
  void PassengerReverseFunc();

  void onCreate() override;
  void onEnable() override;
};
