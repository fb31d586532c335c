/*
 * Runs one level from setup to outcome. onCreate() turns on the chosen mode, level and bus.
 * update() then adds up the play time, copies the bus's tank to the gauge, and raises the low-fuel
 * warning, the refill offer and the out-of-fuel failure. LevelCompleted(), LevelFailed() and
 * TimeUpPanel() end the level: each slows time almost to a stop, hides the controls, settles the
 * coins and shows its panel. A completion is final, because completed_ makes the other two and the
 * fuel checks return early.
 */
#include "gameplay/LevelControlling.h"
#include "gameplay/CoinBalance.h"
#include "gameplay/LevelRecords.h"
#include "levels/LevelRules.h"
#include "vehicle/RideMonitor.h"

#include <string>

#include "gameplay/AudioManagerMM.h"
#include "gameplay/CustomLevel.h"
#include "gameplay/PlayerPrefsHandler.h"
#include "gameplay/SceneRefs.h"
#include "gameplay/UiObjectController.h"
#include "platform/ads/AdService.h"
#include "platform/core/AudioListener.h"
#include "platform/core/Log.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Time.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/PlayerOptions.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Catalogue.h"
#include "platform/vehicle/VehicleController.h"
#include "vehicle/PlayerHandler.h"

using platform::AdService;
using platform::BannerPosition;
using platform::BannerType;
using Single = platform::SingleInstance<LevelControlling>;

namespace {
constexpr int kLastLevel = LevelRules::kLastLevel;

// The entry of a per-level or per-vehicle list, or null when the scene has none.
platform::SceneObject* entry(const std::vector<platform::SceneObject*>& list, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)] : nullptr;
}

// A missing entry is logged and nothing is switched on, so setup goes on with the rest of the
// scene.
void showEntry(const std::vector<platform::SceneObject*>& list, int index, const char* what) {
  if (platform::SceneObject* found = entry(list, index)) {
    found->setActive(true);
  } else {
    platform::Log::line("LevelControlling: the scene has no {} {}", what, index);
  }
}

void hideVehicleSounds() {
  if (PlayerHandler* bus = PlayerHandler::Instance()) refs::hide(bus->vehicelAudioOff);
}
}  // namespace

LevelControlling* LevelControlling::instance() { return Single::registered(); }
LevelControlling* LevelControlling::Instance() { return Single::findOrSearch(); }

void LevelControlling::onCreate() {
  // A duplicate controller must not build the level a second time.
  if (!Single::claimFirstOrDestroy(*this)) return;
  // Read once at the start, so LevelCompleted() files the record under the setting the level began
  // with.
  moreTime_ = platform::PlayerOptions::get()->assistMoreTime;
  const int storedBus = PlayerPrefsHandler::VehicleSelected();
  // Only bus_ is corrected; the stored choice stays as it is.
  bus_ = busIndex(storedBus, static_cast<int>(playerContainer.size()));
  if (bus_ != storedBus) {
    platform::Log::line("LevelControlling: stored SelectedVehicle {} is no bus of this scene (0..{}); playing bus 0",
                        storedBus, static_cast<int>(playerContainer.size()) - 1);
  }
  // Keeps the index within the level lists, which run from 0 to kLastLevel.
  if (PlayerPrefsHandler::SelectedLevel() >= kLastLevel) PlayerPrefsHandler::SelectedLevel(kLastLevel);
  const int level = PlayerPrefsHandler::SelectedLevel();
  const int mode = PlayerPrefsHandler::SelectedMode();
  if (mode == 0) {
    refs::show(cityMode);
    platform::RenderSettings::setSkybox(citySkyBoxMat);
    showEntry(levelsContainerCity, level, "city level");
  } else if (mode == 1) {
    platform::RenderSettings::setSkybox(offRoadSkyBoxMat);
    showEntry(levelsContainerOffroad, level, "off-road level");
  }
  // An earlier outcome or pause may have left the listener muted.
  platform::AudioListener::setVolume(1.0f);
  showEntry(playerContainer, bus_, "bus");
}

void LevelControlling::onEnable() { CoinBalance::show(*UiObjectController::Instance()->coinsScoreTxt); }

void LevelControlling::onFirstFrame() { passengerNo = 0; }

void LevelControlling::update() {
  total_time_play += platform::Time::deltaTime();
  // The rating prompt runs the game on behind a completed level: no fuel
  // stop or failure may follow it.
  if (completed_) return;
  UiObjectController* ui = UiObjectController::Instance();
  // The thresholds are doubles and the fill a float: a fill of 0.2f is
  // slightly above 0.2 and so not yet low.
  const double gauge = ui->fuel->fillAmount();
  // Shown once, while the tank is between about 30 and 36 litres: 35 litres give a fill of 0.35.
  if (gauge < 0.36 && gauge > 0.3 && !oneTimeWarnImg) {
    refs::show(ui->fuelWarnImg);
    oneTimeWarnImg = true;
  }
  platform::VehicleController* vehicle = selectedVehicle();
  if (!vehicle) return;
  // The gauge still holds the fill written last, so it only opens the way here; the tank itself
  // decides between failure and offer. At 15 litres the offer comes, below 0.02 the level fails.
  if (gauge <= 0.2) {
    const float tank = vehicle->fuelTank;
    if (tank < 0.02f) {
      // Frames go on after the failure. Without this, each one would fail the level and settle its
      // coins again.
      if (oneTimeFail) return;
      // Written here because the return below skips the gauge update at the end.
      setFuelGauge(tank);
      platform::Time::setScale(0.0f);
      // Must come before LevelFailed(), which puts the recorded reason into the dialog.
      recordFailure(FailureReason::OutOfFuel);
      LevelFailed();
      oneTimeFail = true;
      return;
    }
    // Keeps the offer from opening anew on every frame while the tank stays low, and after it has
    // been turned down.
    if (!oneTimeFuel) {
      platform::Time::setScale(0.0f);
      platform::AudioListener::setVolume(0.0f);
      refs::show(ui->fuelPanel);
      refs::hide(ui->gamePlayControlsPanel);
      oneTimeFuel = true;
    }
  }
  setFuelGauge(vehicle->fuelTank);
}

void LevelControlling::showRecord(const LevelRecords::Record& record) {
  UiObjectController* ui = UiObjectController::Instance();
  if (ui->lcBestTimeTxt) ui->lcBestTimeTxt->text = playTimeText(static_cast<float>(record.bestSeconds));
  // Lights the first stars and darkens the rest: with 2 stars, entries 0 and 1 are on.
  for (std::size_t s = 0; s < ui->lcStars.size(); ++s) {
    if (ui->lcStars[s]) ui->lcStars[s]->setActive(static_cast<int>(s) < record.stars);
  }
}

// Minutes and seconds, fractions dropped: 754.9 becomes 754, which is 12 minutes and 34 seconds,
// "12:34".
std::string LevelControlling::playTimeText(float seconds) {
  const int whole = static_cast<int>(seconds);
  return std::to_string(whole / 60) + ":" + std::to_string(whole % 60);
}

void LevelControlling::LevelCompleted() {
  completed_ = true;
  // Kept apart because total_time_play goes on growing while the rating prompt lets the game run.
  completedIn_ = total_time_play;
  ended_ = true;
  platform::Time::setScale(0.0001f);
  const int level = PlayerPrefsHandler::SelectedLevel();
  UiObjectController* ui = UiObjectController::Instance();
  refs::hide(ui->gamePlayControlsPanel);
  refs::show(ui->levelCompletePanel);
  hideVehicleSounds();
  // A level of the player's own pays nothing, opens nothing and keeps its own record.
  const CustomLevel* custom = CustomLevel::playing();
  const int balance = CoinBalance::pay(Reward::LevelCompleted);
  ui->lcTimeTxt->text = playTimeText(total_time_play);
  // The whole balance, not the amount earned.
  ui->lcCoinsEarnedTxt->text = std::to_string(balance);
  const RideMonitor* ride = RideMonitor::current();
  // Empty when there is no ride monitor or it has no score; the record then gets no ride score and
  // the ride line stays hidden.
  const std::optional<int> rideScore = ride ? ride->score().levelScore() : std::nullopt;
  if (custom) {
    const CustomLevel::Record record = custom->complete(total_time_play);
    showRecord({record.bestSeconds, record.stars});
  } else {
    showRecord(
        LevelRecords::complete(PlayerPrefsHandler::SelectedMode(), level, total_time_play, rideScore, moreTime_));
  }
  // The note on extra time belongs to shipped levels only, as a custom record does not take that
  // setting into account.
  refs::setShown(ui->lcAssist, moreTime_ && !custom);
  refs::setShown(ui->lcRide, rideScore.has_value());
  // A score exists only if there was a monitor, so ride is not null inside this block.
  if (rideScore) {
    ui->lcRideTxt->text = std::to_string(*rideScore);
    ui->lcRideDeductionsTxt->text = ride->score().biggestDeductions();
  }
  refs::hide(ui->musicContainer);
  startRoutine(AudioListenerVolumeZero(AudioManagerMM::effect(&AudioManagerMM::levelCompleteSound)));
  // Only the highest open level opens the next one.
  if (!custom && PlayerPrefsHandler::SelectedLevel() == PlayerPrefsHandler::UnlockedLevel() - 1) {
    // UnlockedLevel() is one more than the highest open level: finishing level 2 with 3 stored
    // makes it 4. On the last level it stays at kLastLevel + 1.
    PlayerPrefsHandler::UnlockedLevel(
        PlayerPrefsHandler::SelectedLevel() < kLastLevel ? PlayerPrefsHandler::UnlockedLevel() + 1 : kLastLevel + 1);
  }
  // Levels count from 0, so these are the third, sixth and ninth.
  if (!custom && (level == 2 || level == 5 || level == 8) && platform::PreferenceStore::getInt("rateus") != 1) {
    // Replaces the near-stop set above, so this must come after it.
    platform::Time::setScale(1.0f);
    refs::show(ui->rateUsPanel);
  }
  refs::show(ui->sideBanner);
  refs::hide(ui->TopBanner);
  AdService::current().showBanner(BannerPosition::topLeftRect, BannerType::Banner);
  AdService::current().showInterstitial(0);
}

void LevelControlling::LevelFailed() {
  // Something may still hit the bus after a completion, as the rating prompt lets the game run;
  // that must not turn the result into a failure.
  if (completed_) return;
  ended_ = true;
  platform::Time::setScale(0.0001f);
  if (platform::SceneObject* bus = selectedBus()) {
    // A kinematic body no longer answers to forces or collisions, so the bus stays put behind the
    // dialog.
    if (auto* body = bus->get<platform::RigidBody>()) body->setKinematic(true);
  }
  CoinBalance::pay(Reward::LevelFailed);
  UiObjectController* ui = UiObjectController::Instance();
  ui->lfTimeTxt->text = playTimeText(total_time_play);
  ui->lfCoinsEarnedTxt->text = CoinBalance::paidText(Reward::LevelFailed);
  // Translated here because failureReasonText() returns the marked English text.
  if (failureReasonTxt) failureReasonTxt->text = platform::tr(failureReasonText(failureReason));
  hideVehicleSounds();
  refs::hide(ui->gamePlayControlsPanel);
  refs::show(ui->levelFailPanel);
  refs::hide(ui->musicContainer);
  AdService::current().showBanner(BannerPosition::topLeftRect, BannerType::Banner);
  startRoutine(AudioListenerVolumeZero(AudioManagerMM::effect(&AudioManagerMM::levelFailSound)));
  AdService::current().showInterstitial(0);
}

void LevelControlling::TimeUpPanel() {
  // Likewise, a clock that runs out after the completion changes nothing.
  if (completed_) return;
  ended_ = true;
  platform::Time::setScale(0.0001f);
  UiObjectController* ui = UiObjectController::Instance();
  hideVehicleSounds();
  refs::hide(ui->musicContainer);
  refs::show(ui->timeUpPanel);
  refs::hide(ui->gamePlayControlsPanel);
  CoinBalance::pay(Reward::TimeUp);
  ui->tuTimeTxt->text = playTimeText(total_time_play);
  ui->tuCoinsEarnedTxt->text = CoinBalance::paidText(Reward::TimeUp);
  startRoutine(AudioListenerVolumeZero(AudioManagerMM::effect(&AudioManagerMM::levelFailSound)));
  refs::show(ui->sideBanner);
  refs::hide(ui->TopBanner);
  AdService::current().showBanner(BannerPosition::topLeftRect, BannerType::Banner);
  AdService::current().showInterstitial(0);
}

// Mutes the whole listener only after 1.2 seconds, so that the outcome sound is heard before all
// goes quiet.
platform::Routine LevelControlling::AudioListenerVolumeZero(platform::AudioSource* levelSituationSound) {
  refs::play(levelSituationSound);
  co_await platform::wait(1.2f);
  platform::AudioListener::setVolume(0.0f);
}

// With 5 buses, a stored 4 is kept, while 5 or -1 gives 0. An empty list gives 0 too, and entry()
// then returns null.
int LevelControlling::busIndex(int stored, int busCount) { return stored >= 0 && stored < busCount ? stored : 0; }

platform::SceneObject* LevelControlling::selectedBus() const { return entry(playerContainer, bus_); }

// Null when the scene has no such bus or the bus has no vehicle controller, so callers must check.
platform::VehicleController* LevelControlling::selectedVehicle() const {
  platform::SceneObject* bus = selectedBus();
  return bus ? bus->get<platform::VehicleController>() : nullptr;
}

// A full tank is 100 litres and a full gauge is 1, so 45 litres give 0.45.
void LevelControlling::setFuelGauge(float litres) {
  UiObjectController::Instance()->fuel->setFillAmount(litres / 100.0f);
}

platform::SceneReferences LevelControlling::references() const {
  // The counts follow from how the lists are indexed: levels run from 0 to kLastLevel, and
  // busIndex() falls back to bus 0, which takes at least one bus.
  return platform::SceneReferences("LevelControlling")
      .add("cityMode", cityMode)
      .add("citySkyBoxMat", citySkyBoxMat)
      .add("levelsContainerCity", levelsContainerCity, kLastLevel + 1)
      .add("offRoadSkyBoxMat", offRoadSkyBoxMat)
      .add("levelsContainerOffroad", levelsContainerOffroad, kLastLevel + 1)
      .add("parkingPointObject", parkingPointObject)
      .add("playerContainer", playerContainer, 1)
      .add("driver", driver)
      .add("dummyDriver", dummyDriver)
      .add("drivingCam", drivingCam)
      .add("mapCamOffroad", mapCamOffroad)
      .add("failureReasonTxt", failureReasonTxt);
}
