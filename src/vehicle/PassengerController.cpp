/*
 * Moves a figure along its path onto the bus, seats it, and later walks it off again. SitNow()
 * counts seated passengers in LevelControlling; the one who completes a stop shows the list rows
 * and starts a timed routine that grows the ticks and ends the stop. The driver's figure uses the
 * same seating steps but is not counted. walkNow() undoes the seating and lets
 * StopAndTurnArround() act. The state lives in the mover, the animator flags and a few members.
 */
#include "vehicle/PassengerController.h"

#include <algorithm>
#include <string>

#include "boarding/DoorAnimation.h"
#include "gameplay/AudioManagerMM.h"
#include "gameplay/LevelControlling.h"
#include "gameplay/LevelWiseControllingCity.h"
#include "gameplay/PlayerPrefsHandler.h"
#include "gameplay/SceneRefs.h"
#include "gameplay/UiObjectController.h"
#include "levels/LevelRules.h"
#include "platform/core/Log.h"
#include "platform/motion/PathMover.h"
#include "platform/motion/Tween.h"
#include "platform/physics/RigidBody.h"
#include "vehicle/PlayerHandler.h"

namespace {
void growTick(platform::SceneObject* tick) {
  if (tick) platform::Tween::scale(*tick, glm::vec3(1.0f), 1.0f);
}

void closeDoor() {
  if (DoorAnimation* door = DoorAnimation::instance()) door->doorClose();
}
}  // namespace

platform::PathMover* PassengerController::mover() const { return object().get<platform::PathMover>(); }

// A figure released but not yet through its first frame has no animator yet.
void PassengerController::setPose(const char* parameter, bool value) {
  if (animator) animator->setBool(parameter, value);
}

// Has to run before onFirstFrame(), since MoveNow() does nothing until ActiveNow is true.
void PassengerController::onEnable() {
  walk = true;
  ActiveNow = true;
  levelNo = PlayerPrefsHandler::SelectedLevel();
}

void PassengerController::onFirstFrame() {
  Bus = platform::SceneObject::findWithTag("Player");
  if (platform::PathMover* path = mover()) path->stop();  // its path may not be set yet
  // Fetched before the poses are set, as setPose() drops the value while there is no animator.
  animator = object().get<platform::Animator>();
  setPose("walk", walk);
  setPose("sitt", sitdown);
  thisInstance = &object();
  MoveNow(true);
}

void PassengerController::MoveNow(bool temp) {
  if (!ActiveNow) return;
  setPose("walk", true);
  // With `temp` true, as on the first frame, the sitting flag is left as it was.
  if (!temp) setPose("sitt", false);
  if (platform::PathMover* path = mover()) path->startMove();
}

void PassengerController::takeSeat() {
  platform::PathMover* path = mover();
  // Remembered before the mover is stopped and disabled; walkNow() picks its starting waypoint
  // from it.
  if (path) lastindex = path->currentPoint();
  setPose("sitt", true);
  setPose("walk", false);
  if (Bus) transform().setParent(&Bus->transform(), true);
  if (path) {
    path->reverse = true;
    path->stop();
    path->setEnabled(false);
  }
  // The identity rotation, w first. Set after the parenting, so it is relative to the bus and
  // lines the figure up with it.
  transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void PassengerController::SitNow() {
  // A second call would count the same passenger twice and could set off a stop's routine early.
  if (sitAlready) return;
  sitAlready = true;
  takeSeat();
  LevelControlling* level = LevelControlling::Instance();
  // Counted in each mode, but the list and the routines below belong to mode 0.
  const int seated = ++level->passengerNo;
  if (PlayerPrefsHandler::SelectedMode() != 0) return;
  UiObjectController* ui = UiObjectController::Instance();
  // With a single stop nothing happens until the third passenger sits. Otherwise the second one
  // closes the first stop and the third closes the next. The routine runs on the passenger who sat
  // last, so it is that figure's own tick references that are used.
  if (LevelRules::isSingleStop(LevelWiseControllingCity::Instance()->vehicleParkPos.size())) {
    if (seated == 3) {
      refs::show(ui->passangerList);
      showRows(0, 2);
      startRoutine(FirstCheck());
    }
    return;
  }
  platform::Log::line("PassengerNo :" + std::to_string(seated));
  if (seated == 2) {
    refs::show(ui->passangerList);
    showRows(0, 1);
    startRoutine(secondCheck());
  } else if (seated == 3) {
    startRoutine(thirdCheck());
    showRows(2, 2);
    refs::show(ui->passangerList);
  }
}

// Each row gets its picture and is shown together with its tick.
void PassengerController::showRows(int first, int last) {
  UiObjectController* ui = UiObjectController::Instance();
  // Both ends are included: (0, 1) shows two rows, (2, 2) just the third. Rows that are absent are
  // skipped, and the picture and tick lists may be shorter than the rows.
  for (int row = first; row <= last; ++row) {
    const auto k = static_cast<std::size_t>(row);
    if (k >= ui->passanger.size() || !ui->passanger[k]) continue;
    if (k < ui->name.size()) ui->passanger[k]->sprite = ui->name[k];
    refs::show(ui->passanger[k]);
    if (k < ui->check.size()) refs::show(ui->check[k]);
  }
}

// Ticks start at 1.0, 1.6 and 2.7 seconds, and the stop ends at 3.7.
platform::Routine PassengerController::FirstCheck() {
  co_await platform::wait(1.0f);
  growTick(check);
  co_await platform::wait(0.6f);
  growTick(check1);
  co_await platform::wait(1.1f);
  growTick(check2);
  co_await platform::wait(1.0f);
  endOfStop(1, 0);
  platform::Log::line("passanger 3 pek");
}

platform::Routine PassengerController::secondCheck() {
  co_await platform::wait(1.0f);
  growTick(check);
  co_await platform::wait(0.6f);
  growTick(check1);
  co_await platform::wait(1.0f);
  endOfStop(1, 0);
}

// The first two ticks were grown by secondCheck(), so only the third is left, at 1.6 seconds, with
// the end at 2.6.
platform::Routine PassengerController::thirdCheck() {
  co_await platform::wait(1.0f);
  co_await platform::wait(0.6f);
  growTick(check2);
  co_await platform::wait(1.0f);
  endOfStop(2, 1);
}

// Runs once the ticks are done: the arrow and parking place change at once, while the driver gets
// the controls back 1.5 seconds later through ActivatingControls().
void PassengerController::endOfStop(int nextBay, int servedArrow) {
  refs::show(UiObjectController::Instance()->okBtn);
  if (anim) anim->setBool("OK", true);
  closeDoor();
  startRoutine(ActivatingControls());
  LevelWiseControllingCity* layout = LevelWiseControllingCity::Instance();
  // A layout with fewer arrows than stops simply has none to hide.
  if (servedArrow < static_cast<int>(layout->arrowsPickPointWise.size())) {
    refs::hide(layout->arrowsPickPointWise[static_cast<std::size_t>(servedArrow)]);
  }
  layout->SettingParkingPosition(nextBay);
}

platform::Routine PassengerController::ActivatingControls() {
  co_await platform::wait(1.5f);
  closeDoor();
  refs::play(AudioManagerMM::effect(&AudioManagerMM::doorClose));
  refs::show(UiObjectController::Instance()->gamePlayControlsPanel);
  refs::show(LevelControlling::Instance()->drivingCam);
  PlayerHandler* bus = PlayerHandler::Instance();
  refs::show(bus->vehicelAudioOff);
  refs::hide(bus->cutSceneCamEntering);
  // Last of all, physics takes over the bus again, by when the controls and driving camera are
  // showing.
  if (auto* body = bus->object().get<platform::RigidBody>()) body->setKinematic(false);
}

// Swaps the waiting driver figure for the seated one. It shares sitAlready with SitNow() but
// leaves passengerNo alone, so the driver does not bring a stop to its end early.
void PassengerController::SitNowDriver() {
  if (sitAlready) return;
  platform::Log::line("Player is sitting");
  refs::hide(LevelControlling::Instance()->dummyDriver);
  refs::show(PlayerHandler::Instance()->dummyDriverSit);
  sitAlready = true;
  refs::play(AudioManagerMM::effect(&AudioManagerMM::doorClose));
  takeSeat();
}

void PassengerController::walkNow() {
  platform::PathMover* path = mover();
  if (path) {
    // takeSeat() disabled the mover, so it must be enabled before it can start. Starting is one
    // waypoint back from the seat: 4 gives 3, and 0 stays 0.
    path->setEnabled(true);
    // A figure that sat at the path's first waypoint starts from there.
    path->startPoint = std::max(0, lastindex - 1);
    path->reverse = true;
  }
  setPose("sitt", false);
  setPose("walk", true);
  exitedPerson = true;
  // Leaves the bus before moving, so the figure no longer rides along with it.
  if (civilianParent) transform().setParent(civilianParent, true);
  if (path) path->startMove();
}

void PassengerController::StopAndTurnArround() {
  // Ignored until walkNow() has run, so a figure still on its way to the bus is not stopped here.
  if (!exitedPerson) return;
  setPose("iswalk", false);
  setPose("walk", false);
  setPose("isidle", true);
  setPose("isstand", false);
  glm::vec3 euler = glm::eulerAngles(transform().localRotation());
  euler.y = 0.0f;
  transform().setLocalRotation(glm::quat(euler));
}

// Lists references that have to be set from outside. Bus and animator are left out because
// onFirstFrame() looks them up.
platform::SceneReferences PassengerController::references() const {
  return platform::SceneReferences("PassengerController")
      .add("check", check)
      .add("check1", check1)
      .add("check2", check2)
      .add("anim", anim)
      .add("civilianParent", civilianParent);
}
