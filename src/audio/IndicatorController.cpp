/*
 * Runs the left, right and hazard buttons of the bus as toggles that exclude one another. The
 * vehicle calls back into the handlers, and each reads the vehicle's indicator state, updates the
 * lamps, arrows and ticking sound to match, then stores the new state. That state is kept only in
 * the vehicle, so nothing here can drift from it.
 */
#include "audio/IndicatorController.h"

#include "gameplay/AudioManagerMM.h"
#include "gameplay/SceneRefs.h"
#include "gameplay/UiObjectController.h"
#include "platform/core/SceneObject.h"
#include "platform/vehicle/VehicleController.h"

using Indicator = platform::VehicleController::Indicator;

void IndicatorController::onCreate() {
  if (auto* vehicle = object().get<platform::VehicleController>()) {
    // The callbacks hold a plain pointer to this component, so it must live as long as the vehicle
    // can call them.
    vehicle->onLeftIndicator = [this] { LeftIndicatorBtn(); };
    vehicle->onRightIndicator = [this] { RightIndicatorBtn(); };
    vehicle->onHazard = [this] { HazardBtn(); };
  }
}

// The buttons work only while the bus is the live player vehicle.
platform::VehicleController* IndicatorController::drivenVehicle() const {
  // Looked up on each press. A missing vehicle and a disabled one both give null, which makes the
  // handlers return without touching the screen or sound.
  auto* vehicle = object().get<platform::VehicleController>();
  return vehicle && vehicle->isActiveAndEnabled() ? vehicle : nullptr;
}

void IndicatorController::LeftIndicatorBtn() {
  platform::VehicleController* vehicle = drivenVehicle();
  if (!vehicle) return;
  UiObjectController* ui = UiObjectController::Instance();
  platform::AudioSource* tick = AudioManagerMM::effect(&AudioManagerMM::indicatorSound);
  // A second press switches off; from right or hazard the press goes straight to left, without
  // passing through Off.
  if (vehicle->indicator() == Indicator::Left) {
    refs::hide(ui->leftIndicator);
    refs::hide(ui->leftArrowInd);
    refs::stop(tick);
    vehicle->setIndicator(Indicator::Off);
    return;
  }
  refs::show(ui->leftIndicator);
  refs::show(ui->leftArrowInd);
  refs::hide(ui->rightIndicator);
  refs::hide(ui->rightArrowInd);
  refs::hide(ui->hazardImg);
  refs::play(tick);
  vehicle->setIndicator(Indicator::Left);
}

void IndicatorController::RightIndicatorBtn() {
  platform::VehicleController* vehicle = drivenVehicle();
  if (!vehicle) return;
  UiObjectController* ui = UiObjectController::Instance();
  platform::AudioSource* tick = AudioManagerMM::effect(&AudioManagerMM::indicatorSound);
  if (vehicle->indicator() == Indicator::Right) {
    refs::hide(ui->rightIndicator);
    refs::hide(ui->rightArrowInd);
    refs::stop(tick);
    vehicle->setIndicator(Indicator::Off);
    return;
  }
  refs::show(ui->rightIndicator);
  refs::show(ui->rightArrowInd);
  // Also clears the left arrow that hazard mode lights, as well as the left indicator's own.
  refs::hide(ui->leftIndicator);
  refs::hide(ui->leftArrowInd);
  refs::hide(ui->hazardImg);
  refs::play(tick);
  vehicle->setIndicator(Indicator::Right);
}

void IndicatorController::HazardBtn() {
  platform::VehicleController* vehicle = drivenVehicle();
  if (!vehicle) return;
  UiObjectController* ui = UiObjectController::Instance();
  platform::AudioSource* tick = AudioManagerMM::effect(&AudioManagerMM::indicatorSound);
  if (vehicle->indicator() == Indicator::All) {
    // The single-side images need no hiding here, because switching hazard on already hid them.
    refs::hide(ui->hazardImg);
    refs::hide(ui->rightArrowInd);
    refs::hide(ui->leftArrowInd);
    refs::stop(tick);
    vehicle->setIndicator(Indicator::Off);
    return;
  }
  refs::show(ui->hazardImg);
  refs::show(ui->rightArrowInd);
  refs::show(ui->leftArrowInd);
  // Hazard keeps both arrows lit but drops the images that stand for one side alone.
  refs::hide(ui->leftIndicator);
  refs::hide(ui->rightIndicator);
  refs::play(tick);
  vehicle->setIndicator(Indicator::All);
}
