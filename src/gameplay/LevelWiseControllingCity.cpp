/*
 * Lays out the level being played and moves its pieces on request. Enabling the layout puts the
 * bus, driver and passengers at their start poses; afterwards, calls by index move the shared
 * parking target to a bay or give a passenger its path, and one more call sends the passengers
 * back out. The bus, driver and target are reached through LevelControlling, the walking paths
 * through PlayerHandler.
 */
#include "gameplay/LevelWiseControllingCity.h"

#include <cmath>

#include "gameplay/LevelControlling.h"
#include "gameplay/PlayerPrefsHandler.h"
#include "platform/core/Log.h"
#include "platform/core/SingleInstance.h"
#include "platform/motion/PathMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "vehicle/PassengerController.h"
#include "vehicle/PlayerHandler.h"

using Single = platform::SingleInstance<LevelWiseControllingCity>;

namespace {
void place(platform::SceneObject& object, const platform::Transform& pose) {
  object.transform().setPosition(pose.position());
  object.transform().setRotation(pose.rotation());
  // A body takes its pose from the transform only when told to.
  if (auto* body = object.get<platform::RigidBody>()) body->syncFromTransform();
}

// Gives null for an index outside the list, negative ones included, so callers test one pointer
// for both a bad index and an unset entry.
template <class T>
T* at(const std::vector<T*>& list, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)] : nullptr;
}
}  // namespace

LevelWiseControllingCity* LevelWiseControllingCity::instance() { return Single::registered(); }
LevelWiseControllingCity* LevelWiseControllingCity::Instance() { return Single::findOrSearch(); }

void LevelWiseControllingCity::onCreate() { Single::claimFirstOrInert(*this); }

void LevelWiseControllingCity::onEnable() {
  LevelControlling* level = LevelControlling::Instance();
  if (platform::SceneObject* bus = level->selectedBus(); bus && startPos) place(*bus, *startPos);
  if (level->driver && driverPos) place(*level->driver, *driverPos);
  for (std::size_t i = 0; i < civilainsToPick.size(); ++i) {
    platform::SceneObject* passenger = civilainsToPick[i];
    if (!passenger) continue;
    passenger->setActive(true);
    // The position list may be shorter than the passenger list or hold nulls; such a passenger is
    // still activated, but stays where it already stands.
    if (i < passengerPickPos.size() && passengerPickPos[i]) place(*passenger, *passengerPickPos[i]);
  }
}

void LevelWiseControllingCity::SettingParkingPosition(int parkNo) {
  platform::Transform* bay = at(vehicleParkPos, parkNo);
  platform::Transform* target = LevelControlling::Instance()->parkingPointObject;
  // Checked before anything is changed, so a bad bay number leaves the target at its previous
  // place.
  if (!bay || !target) {
    platform::Log::line("LevelWiseControllingCity: no bay {} to mark", parkNo);
    return;
  }
  target->object().setActive(true);
  place(target->object(), *bay);
  // The bus is held as its leading end touches the trigger: the front of a
  // bay driven into, the back of one backed into.
  if (auto* zone = target->object().get<platform::Collider>()) {
    const auto k = static_cast<std::size_t>(parkNo);
    // Taking the absolute value first makes the result independent of the bay served before: from
    // a centre at z = -3, a tail-first bay gives 3 and a following nose-in bay gives -3 again. A
    // bay beyond the end of tailFirst counts as driven into.
    zone->center.z = std::fabs(zone->center.z) * (k < tailFirst.size() && tailFirst[k] ? 1.0f : -1.0f);
  }
  if (platform::SceneObject* arrows = at(arrowsPickPointWise, parkNo)) arrows->setActive(true);
}

void LevelWiseControllingCity::PassengerControlFunc(int civilianNo) {
  platform::SceneObject* passenger = at(civilainsToPick, civilianNo);
  PlayerHandler* bus = PlayerHandler::Instance();
  // A negative number has already produced a null passenger, so the path list needs only its upper
  // bound checked.
  if (!passenger || civilianNo >= static_cast<int>(bus->pathForPassenger.size())) {
    platform::Log::line("LevelWiseControllingCity: no passenger or path {}", civilianNo);
    return;
  }
  if (auto* behaviour = passenger->get<PassengerController>()) behaviour->setEnabled(true);
  // In place before the passenger's first frame, which starts the walk.
  if (auto* mover = passenger->get<platform::PathMover>()) {
    mover->setPath(&bus->pathForPassenger[static_cast<std::size_t>(civilianNo)]);
  }
}

void LevelWiseControllingCity::PassengerReverseFunc() {
  for (platform::SceneObject* passenger : civilainsToPick) {
    if (!passenger) continue;
    if (auto* behaviour = passenger->get<PassengerController>()) behaviour->walkNow();
  }
}

platform::SceneReferences LevelWiseControllingCity::references() const {
  return platform::SceneReferences("LevelWiseControllingCity").add("startPos", startPos).add("driverPos", driverPos);
}
