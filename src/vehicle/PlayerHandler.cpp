/*
 * Takes a bus through its level by reacting to the triggers it touches: coins, checkpoints,
 * barriers, water and parking bays. For a bay, onTriggerEnter counts it, onTriggerStay fills the
 * hold, and bayHeld puts the bus exactly in place, releases passengers and starts the door
 * routine. That routine clears parkingAmount and parkOneTime, which the next bay needs. Holding
 * the last bay also starts the passengers' way out and, after a wait, completes the level.
 */
#include "vehicle/PlayerHandler.h"

#include <cmath>
#include <string>

#include "boarding/DoorAnimation.h"
#include "gameplay/AudioManagerMM.h"
#include "gameplay/CoinBalance.h"
#include "gameplay/LevelControlling.h"
#include "gameplay/LevelWiseControllingCity.h"
#include "gameplay/PlayerPrefsHandler.h"
#include "gameplay/SceneRefs.h"
#include "gameplay/UiObjectController.h"
#include "levels/LevelRules.h"
#include "platform/core/Log.h"
#include "platform/core/SingleInstance.h"
#include "platform/motion/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/PlayerOptions.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleController.h"

using Single = platform::SingleInstance<PlayerHandler>;

namespace {
// Added once per onTriggerStay call, so a hold takes about 200 calls; its length in seconds
// follows from the rate of those calls.
constexpr float kHoldStep = 0.005f;

// An index past the last child does nothing, so items with fewer children can be passed.
void setChildShown(platform::SceneObject& parent, std::size_t index, bool shown) {
  const auto& children = parent.transform().children();
  if (index < children.size()) children[index]->object().setActive(shown);
}

void setBarrierOpen(platform::SceneObject& checkpost, bool open) {
  if (auto* animator = checkpost.get<platform::Animator>()) animator->setBool("checkpost", open);
}
}  // namespace

PlayerHandler* PlayerHandler::instance() { return Single::registered(); }
PlayerHandler* PlayerHandler::Instance() { return Single::findOrSearch(); }

void PlayerHandler::onCreate() { Single::claimFirstOrDestroy(*this); }

void PlayerHandler::onFirstFrame() {
  parkingAmount = 0.0f;
  parkingNumber = 0;
  // This bus's own container; the other buses of the scene have theirs.
  vehicelAudioOff = object().child("All Audio Sources");
  if (!vehicelAudioOff) vehicelAudioOff = platform::SceneObject::find("All Audio Sources");
  if (vehicelAudioOff) {
    vehicelAudioOff->setActive(false);  // off until boarding ends
  } else {
    platform::Log::line("PlayerHandler: the bus has no \"All Audio Sources\"");
  }
  invoke([this] { SettingPos(); }, 1.1f);
  levelNo = PlayerPrefsHandler::SelectedLevel();
  if (auto* vehicle = object().get<platform::VehicleController>()) {
    // A stored 1 means the sound is off, hence the volume of 0; other values give 0.8.
    vehicle->maxEngineSoundVolume = PlayerPrefsHandler::SoundOnOff() == 1 ? 0.0f : 0.8f;
    // Keys and pads drive the bus only while its driving controls are up, so
    // W on foot neither engages a gear nor revs the parked bus.
    if (const UiObjectController* ui = UiObjectController::Instance()) vehicle->controls = ui->gamePlayControlsPanel;
  }
}

void PlayerHandler::SettingPos() {
  platform::SceneObject* dummyDriver = LevelControlling::Instance()->dummyDriver;
  if (!dummyDriver) return;
  if (dummyDriverPos) {
    // The marker takes over the driver's place before the driver becomes a child of the bus and
    // moves with it.
    dummyDriverPos->transform().setPosition(dummyDriver->transform().position());
    dummyDriverPos->transform().setRotation(dummyDriver->transform().rotation());
  }
  dummyDriver->transform().setParent(&transform(), true);
}

void PlayerHandler::update() {
  LevelControlling* level = LevelControlling::Instance();
  if (PlayerPrefsHandler::SelectedMode() == 1 && level->mapCamOffroad) {
    platform::Transform& map = level->mapCamOffroad->transform();
    const glm::vec3 bus = transform().position();
    // The map camera follows the bus in x and z but keeps its own height.
    map.setPosition({bus.x, map.position().y, bus.z});
  }
  if (parkingState && level->parkingPointObject) {
    // Straight-line distance to the bay, shown as a whole number: 12.4 reads 12 and 12.5 reads 13.
    const float distance = glm::distance(level->parkingPointObject->position(), transform().position());
    UiObjectController::Instance()->distRemaining->text = std::to_string(std::lround(distance));
  }
}

void PlayerHandler::onTriggerEnter(platform::Collider& other) {
  platform::SceneObject& item = other.object();
  if (item.compareTag("Park")) {
    // Touching the same bay again does not count twice. The flag stays set until
    // ControlAndDoorOpenClose clears it after the hold.
    if (!parkOneTime) {
      parkOneTime = true;
      ++parkingNumber;
    }
    platform::Log::line("Parking :" + std::to_string(parkingNumber));
  }
  if (item.compareTag("Water")) {
    LevelControlling* level = LevelControlling::Instance();
    level->recordFailure(FailureReason::Water);
    level->LevelFailed();
  }
  if (item.compareTag("CoinBox")) {
    // The box itself stays active for another second so that child 0 can be seen; the routine then
    // switches off the whole item.
    setChildShown(item, 0, true);
    setChildShown(item, 1, false);
    setChildShown(item, 2, false);
    refs::play(AudioManagerMM::effect(&AudioManagerMM::coinPickSound));
    CoinBalance::pay(Reward::CoinBox);
    startRoutine(ActivatingAndDeactivating(item));
  }
  if (item.compareTag("CheckPoint")) {
    setChildShown(item, 0, true);
    refs::play(AudioManagerMM::effect(&AudioManagerMM::checkPointSound));
    CoinBalance::pay(Reward::CheckPoint);
    // Only the mesh is switched off, because deactivating the item now would hide child 0 with it.
    if (auto* mesh = item.get<platform::MeshRenderer>()) mesh->setEnabled(false);
    startRoutine(ActivatingAndDeactivating(item));
  }
  if (item.compareTag("checkpost")) {
    setBarrierOpen(item, true);
    refs::play(AudioManagerMM::effect(&AudioManagerMM::checkpost));
  }
}

void PlayerHandler::onTriggerExit(platform::Collider& other) {
  if (other.object().compareTag("checkpost")) setBarrierOpen(other.object(), false);
}

platform::Routine PlayerHandler::ActivatingAndDeactivating(platform::Ref<platform::SceneObject> other) {
  co_await platform::wait(1.0f);
  // The item may be gone after the wait, so it is looked up again through the Ref instead of being
  // held by a plain reference.
  if (platform::SceneObject* item = other.get()) item->setActive(false);
}

void PlayerHandler::onTriggerStay(platform::Collider& other) {
  platform::SceneObject& bay = other.object();
  if (!bay.compareTag("Park")) return;
  // The heading is only reported; a bus facing the wrong way still holds.
  if (glm::dot(transform().forward(), bay.transform().forward()) <= 0.0f) platform::Log::line("ParkProperly");
  UiObjectController* ui = UiObjectController::Instance();
  refs::show(ui->parkingImgOutside);
  // A kinematic body is not moved by forces, so the bus stays put during the hold. RideMeter also
  // reads this state to keep its grumble silent.
  if (auto* body = object().get<platform::RigidBody>()) body->setKinematic(true);
  parkingAmount += kHoldStep;
  // Up to a full circle a call only updates the picture and hides the driving controls; the first
  // call past 1 completes the hold.
  if (parkingAmount <= 1.0f) {
    ui->parkingImgFill->setFillAmount(parkingAmount);
    refs::hide(ui->gamePlayControlsPanel);
    return;
  }
  bayHeld(bay);
}

void PlayerHandler::bayHeld(platform::SceneObject& bay) {
  bay.setActive(false);  // no more stay calls until the next bay is marked
  if (PlayerPrefsHandler::SelectedMode() == 0) releasePassengers();
  startRoutine(ControlAndDoorOpenClose());
  UiObjectController* ui = UiObjectController::Instance();
  // The flash is left out for a player who asked for less motion on screen.
  if (!platform::PlayerOptions::get()->reduceMotion) refs::show(ui->blinkImg);
  const glm::vec3 spot = bay.transform().position();
  // Only x and z come from the bay. The bus keeps its own height, so the height of the marker does
  // not lift or sink it.
  transform().setPosition({spot.x, transform().position().y, spot.z});
  transform().setRotation(bay.transform().rotation());
  // Brings the physics body to the transform that was just set by hand.
  if (auto* body = object().get<platform::RigidBody>()) body->syncFromTransform();
  refs::hide(ui->parkingImgOutside);
  LevelWiseControllingCity* layout = LevelWiseControllingCity::Instance();
  if (!layout) {
    platform::Log::line("PlayerHandler: the level has no layout");
    return;
  }
  // With two bays the first hold gives 1, which is not 2, and the level goes on. levelComplete
  // makes sure that the ending starts only once.
  if (parkingNumber == static_cast<int>(layout->vehicleParkPos.size()) && !levelComplete) {
    levelComplete = true;
    layout->PassengerReverseFunc();
    startRoutine(WaitForParticlesEffect());
  }
}

// Shares out passengers 0 to 2: a single stop releases all three, otherwise the first bay releases
// 0 and 1 and the second releases 2. Further bays release none.
void PlayerHandler::releasePassengers() {
  LevelWiseControllingCity* layout = LevelWiseControllingCity::Instance();
  if (!layout) return;
  if (LevelRules::isSingleStop(layout->vehicleParkPos.size())) {
    for (int passenger = 0; passenger < 3; ++passenger) layout->PassengerControlFunc(passenger);
  } else if (parkingNumber == 1) {
    layout->PassengerControlFunc(0);
    layout->PassengerControlFunc(1);
  } else if (parkingNumber == 2) {
    layout->PassengerControlFunc(2);
  }
}

platform::Routine PlayerHandler::ControlAndDoorOpenClose() {
  co_await platform::wait(0.5f);
  refs::play(AudioManagerMM::effect(&AudioManagerMM::doorClose));
  refs::hide(LevelControlling::Instance()->drivingCam);
  refs::hide(vehicelAudioOff);
  refs::show(cutSceneCamEntering);
  UiObjectController* ui = UiObjectController::Instance();
  refs::hide(ui->blinkImg);
  if (DoorAnimation* door = DoorAnimation::instance()) door->DoorOpen();
  co_await platform::wait(0.5f);
  ui->parkingImgFill->setFillAmount(0.0f);
  parkingAmount = 0.0f;
  // Cleared one second after the hold, at the end of both waits; from then on the next bay can be
  // counted.
  parkOneTime = false;
}

platform::Routine PlayerHandler::WaitForParticlesEffect() {
  // Longer than the one second ControlAndDoorOpenClose takes, so its camera and door steps are
  // done before the level is completed.
  co_await platform::wait(3.0f);
  LevelControlling::Instance()->LevelCompleted();
}

// Lists what must be set from outside. vehicelAudioOff is missing here because onFirstFrame finds
// it by name.
platform::SceneReferences PlayerHandler::references() const {
  return platform::SceneReferences("PlayerHandler")
      .add("cutSceneCamEntering", cutSceneCamEntering)
      .add("dummyDriverPos", dummyDriverPos)
      .add("dummyDriverSit", dummyDriverSit);
}
