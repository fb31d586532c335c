/*
 * Freezes the parked bus shortly after the first frame, then lets a touch of the entry point start
 * one routine that hands play from the walker to the bus. The routine opens the door for the
 * boarding shot, frees the bus and closes the door two seconds later, brings in the driving
 * controls and camera after one more, and ends a second later by switching off the walker. It
 * reaches the bus, level, interface and sounds through their shared instances, which must exist by
 * then.
 */
#include "boarding/BusInsideControlling.h"

#include "boarding/DoorAnimation.h"
#include "gameplay/AudioManagerMM.h"
#include "gameplay/LevelControlling.h"
#include "gameplay/LevelWiseControllingCity.h"
#include "gameplay/PlayerPrefsHandler.h"
#include "gameplay/SceneRefs.h"
#include "gameplay/UiObjectController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/motion/PathMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "vehicle/PlayerHandler.h"

namespace {
constexpr float kFreezeDelay = 0.1f;

void setBusConstraints(unsigned constraints) {
  if (auto* body = PlayerHandler::Instance()->object().get<platform::RigidBody>()) body->setConstraints(constraints);
}

void slideDoor(bool open) {
  DoorAnimation* door = DoorAnimation::instance();
  if (!door) return;
  if (open) {
    door->DoorOpen();
  } else {
    door->doorClose();
  }
}
}  // namespace

void BusInsideControlling::onFirstFrame() {
  // The bus is looked up when the delay ends, not here, so it need not be registered yet at this
  // point.
  invoke([this] { freeze(); }, kFreezeDelay);
}

// Nothing may push or roll the parked bus while the soldier walks to it.
void BusInsideControlling::freeze() { setBusConstraints(platform::RigidBody::FreezeAll); }

void BusInsideControlling::onTriggerEnter(platform::Collider& other) {
  // A second collider of the soldier can report the same step's touch after
  // the first one has already switched the entry point off.
  if (other.object().compareTag("BusEnterPoint") && other.object().activeInHierarchy()) {
    startRoutine(ControlAndDoorOpenClose(&other));
  }
}

platform::Routine BusInsideControlling::ControlAndDoorOpenClose(platform::Collider* other) {
  refs::hide(UiObjectController::Instance()->leftJoyStickPanel);
  refs::play(AudioManagerMM::Instance()->doorOpen);
  slideDoor(true);
  refs::hide(robotCam);
  LevelControlling* level = LevelControlling::Instance();
  PlayerHandler* bus = PlayerHandler::Instance();
  refs::show(level->dummyDriver);
  if (level->dummyDriver) {
    if (auto* mover = level->dummyDriver->get<platform::PathMover>()) mover->setPath(&bus->driverPath);
  }
  const auto& children = transform().children();
  if (children.size() > 1) {
    // Hides just this child; the walker's own object stays active until the routine's last step.
    platform::SceneObject& model = children[1]->object();
    model.setActive(false);
    platform::Log::line("child" + model.name());
  } else {
    platform::Log::line("The driver on foot has no second child to hide.");
  }
  refs::show(bus->cutSceneCamEntering);
  // Off at once, so a second touch (or a second collider) starts nothing.
  other->object().setActive(false);
  // The footstep source goes quiet now, while the object carrying it is hidden only in the last
  // step.
  if (footSound) {
    if (auto* steps = footSound->get<platform::AudioSource>()) steps->setEnabled(false);
  }
  co_await platform::wait(2.0f);

  // Clears every constraint on the body, not just those freeze() set, a second before the driving
  // controls appear.
  setBusConstraints(platform::RigidBody::None);
  slideDoor(false);
  co_await platform::wait(1.0f);

  // Fetched again after the waits, so a level or bus replaced meanwhile is not reached through an
  // old pointer.
  level = LevelControlling::Instance();
  bus = PlayerHandler::Instance();
  refs::show(UiObjectController::Instance()->gamePlayControlsPanel);
  refs::hide(bus->cutSceneCamEntering);
  refs::show(level->drivingCam);
  if (level->drivingCam) {
    auto* camera = level->drivingCam->get<platform::VehicleCamera>();
    platform::VehicleController* vehicle = level->selectedVehicle();
    // Without a camera component or a selected vehicle the camera keeps the target it had.
    if (camera && vehicle) camera->target = vehicle->object();
  }
  LevelWiseControllingCity::Instance()->SettingParkingPosition(0);
  bus->parkingState = true;
  co_await platform::wait(1.0f);

  bus = PlayerHandler::Instance();
  refs::hide(footSound);
  refs::show(bus->vehicelAudioOff);
  // This ends the driver on foot; the rest of this step still runs.
  object().setActive(false);
  // Has the last word over the show() above: a stored 1 hides the object, and other values leave
  // it shown.
  refs::setShown(bus->vehicelAudioOff, PlayerPrefsHandler::SoundOnOff() != 1);
}

platform::SceneReferences BusInsideControlling::references() const {
  return platform::SceneReferences("BusInsideControlling").add("robotCam", robotCam).add("footSound", footSound);
}
