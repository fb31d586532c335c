/*
 * Refills the bus from the low-fuel offer, for coins or for a watched video. The five paid buttons
 * go through GenericFunction(), the video through CompleteMethod(), and both end in addFuel(). The
 * offer stops time, and each path starts it again once the fuel is granted.
 */
#include "gameplay/FuelHandling.h"
#include "gameplay/CoinBalance.h"

#include <string>

#include "gameplay/LevelControlling.h"
#include "gameplay/PlayerPrefsHandler.h"
#include "gameplay/SceneRefs.h"
#include "gameplay/UiObjectController.h"
#include "platform/ads/AdService.h"
#include "platform/core/AudioListener.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "platform/vehicle/VehicleController.h"

void FuelHandling::TenLiterFuelAdded() { GenericFunction(1500, 0.1f); }
void FuelHandling::TwentyLiterFuelAdded() { GenericFunction(2500, 0.2f); }
void FuelHandling::ThirtyLiterFuelAdded() { GenericFunction(3500, 0.3f); }
void FuelHandling::SixtyLiterFuelAdded() { GenericFunction(20000, 0.6f); }
void FuelHandling::EightyLiterFuelAdded() { GenericFunction(25000, 0.8f); }

void FuelHandling::onFirstFrame() { platform::Time::setScale(0.0f); }

void FuelHandling::GenericFunction(int coinAmount, float fuelValAdd) {
  UiObjectController* ui = UiObjectController::Instance();
  // Exactly the price is enough: 1500 coins buy the 1500 refill and leave 0. On a refusal time
  // stays stopped until the dialog's OK.
  if (PlayerPrefsHandler::CoinsEarned() < coinAmount) {
    refs::show(ui->notEnoughCashPanel);
    return;
  }
  platform::Time::setScale(1.0f);
  CoinBalance::change(-coinAmount);
  // The share becomes litres of a 100-litre tank: 0.1 adds 10.
  addFuel(fuelValAdd * 100.0f);
  ui->fuelpriceDecutedTxt->text = std::to_string(coinAmount);
  refs::show(ui->fuelUpgradePanel);
}

void FuelHandling::WatchVideoFuelAdded() {
  // The video may close after this scene has gone; the answer then has no one to go to.
  platform::Ref<FuelHandling> self(this);
  platform::AdService::current().showRewardedVideo([self](bool completed, std::string advertiser) {
    if (FuelHandling* handler = self.get()) handler->CompleteMethod(completed, std::move(advertiser));
  });
}

void FuelHandling::CompleteMethod(bool completed, std::string advertiser) {
  platform::Log::line("Closed rewarded from: " + advertiser + " -> Completed " + (completed ? "True" : "False"));
  // A video closed early earns nothing, and the offer stays open.
  if (!completed) return;
  addFuel(50.0f);
  UiObjectController* ui = UiObjectController::Instance();
  refs::hide(ui->fuelPanel);
  // Play resumes as after the paid refill's OK: nothing else would restart it.
  platform::Time::setScale(1.0f);
  // LevelControlling::update() muted the game when it opened the offer.
  platform::AudioListener::setVolume(1.0f);
  refs::show(ui->gamePlayControlsPanel);
}

void FuelHandling::addFuel(float litres) {
  platform::VehicleController* vehicle = LevelControlling::Instance()->selectedVehicle();
  if (!vehicle) return;
  vehicle->fuelTank += litres;
  // Sets the gauge at once, as LevelControlling::update() reads it before writing it anew.
  UiObjectController::Instance()->fuel->setFillAmount(vehicle->fuelTank / 100.0f);
}
