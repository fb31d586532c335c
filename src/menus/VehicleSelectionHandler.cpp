/*
 * Runs the bus showroom: which bus stands on show, what its bars, price and buttons say, and what
 * happens to coins and ownership when one is bought. Next, previous and pick-by-number swap the
 * scene objects and then go through showBus, which records the number and redraws the rest.
 * vehicleNumber drives browsing and the bars, currentVehicle drives buying and choosing, and
 * showBus sets both together. Ownership lives in the preference store, so the static owned can
 * answer with no showroom present.
 */
#include "menus/VehicleSelectionHandler.h"

#include "gameplay/CoinBalance.h"
#include "gameplay/PlayerPrefsHandler.h"
#include "menus/MainMenuHandler.h"
#include "menus/MenuSounds.h"
#include "platform/ads/AdService.h"
#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"
#include "platform/motion/ParticleSystem.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"

using platform::AdService;
using platform::PreferenceStore;
using Single = platform::SingleInstance<VehicleSelectionHandler>;

namespace {

std::string ownershipKey(int vehicle) { return "UnlockSingleVehicle" + std::to_string(vehicle); }

void setInteractable(platform::SceneObject* target, bool interactable) {
  if (auto* button = target ? target->get<platform::Button>() : nullptr) button->interactable = interactable;
}

void enableImage(platform::Image* image, bool enabled) {
  if (image) image->setEnabled(enabled);
}

// A bus with no entry gets 0, an empty bar, instead of a read past the end: number 4 in a list of
// 4 values gives 0.
float valueOf(const std::vector<float>& values, int vehicle) {
  return vehicle >= 0 && vehicle < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(vehicle)] : 0.0f;
}
}  // namespace

VehicleSelectionHandler* VehicleSelectionHandler::instance() { return Single::registered(); }

bool VehicleSelectionHandler::owned(int vehicle) {
  return vehicle == 0 || PreferenceStore::getInt(ownershipKey(vehicle)) == 1;
}

void VehicleSelectionHandler::onFirstFrame() { Single::claimLast(*this); }

// vehicleNumber isn't reset here, so the showroom comes back on the bus last browsed to.
void VehicleSelectionHandler::onEnable() {
  showCoins();
  PurchasedVehicle();
  VehicleSpec();
}

void VehicleSelectionHandler::update() {
  setInteractable(nextVehicleBtn, vehicleNumber != lastVehicle());
  // Bus 0 has nothing before it and nothing to buy, so while it is on show each frame puts the
  // play button back and clears the buy button and the lock.
  if (vehicleNumber != 0) {
    setInteractable(prevVehicleBtn, true);
  } else {
    setInteractable(prevVehicleBtn, false);
    refs::show(playBtn);
    refs::hide(buyBtn);
    enableImage(lockImg, false);
  }
}

void VehicleSelectionHandler::showCoins() {
  if (coinsTxt) CoinBalance::show(*coinsTxt);
}

void VehicleSelectionHandler::showOwned() {
  refs::hide(buyBtn);
  if (vehiclePriceTxt) vehiclePriceTxt->text = " 0 ";
  refs::show(playBtn);
  enableImage(lockImg, false);
}

void VehicleSelectionHandler::showPurchase(int vehicle) {
  // Ownership comes first, so a bus already bought never shows its list price again.
  if (owned(vehicle)) {
    showOwned();
    return;
  }
  if (vehiclePriceTxt && vehicle >= 0 && vehicle < static_cast<int>(vehiclesPrice.size())) {
    vehiclePriceTxt->text = std::to_string(vehiclesPrice[static_cast<std::size_t>(vehicle)]);
  }
  refs::show(buyBtn);
  refs::hide(playBtn);
  enableImage(lockImg, true);
}

void VehicleSelectionHandler::PurchasedVehicle() {
  // A bus not owned keeps what the last browsing step showed: its own price.
  if (owned(vehicleNumber)) showOwned();
}

void VehicleSelectionHandler::VehicleSpec() {
  const int n = vehicleNumber;
  startRoutine(FillAmount(speedImg, valueOf(speedValue, n)));
  startRoutine(FillAmount(accelerationImg, valueOf(accelerationValue, n)));
  startRoutine(FillAmount(brakingImg, valueOf(brakingValue, n)));
  startRoutine(FillAmount(handlingImg, valueOf(handlingValue, n)));
  startRoutine(FillAmount(gripImg, valueOf(gripValue, n)));
}

platform::Routine VehicleSelectionHandler::FillAmount(platform::Image* image, float value) {
  if (image) {
    image->setFillAmount(0.0f);
    image->setFillAmount(value);
  }
  co_await platform::wait(0.0f);
}

platform::Routine VehicleSelectionHandler::ParticlesOff() {
  co_await platform::wait(1.2f);
  refs::hide(particlesEffect);
}

// The caller has already swapped the scene objects. Both numbers must be set before VehicleSpec,
// which takes no argument and reads vehicleNumber.
void VehicleSelectionHandler::showBus(int vehicle) {
  currentVehicle = vehicle;
  vehicleNumber = vehicle;
  VehicleSpec();
  showPurchase(vehicle);
}

void VehicleSelectionHandler::puffSmoke() {
  if (auto* smoke = Smokeparticle ? Smokeparticle->get<platform::ParticleSystem>() : nullptr) smoke->play();
}

void VehicleSelectionHandler::NextVehicleBtn() {
  // With 4 buses lastVehicle() is 3: from bus 2 this hides 2, shows 3 and calls showBus(3). On bus
  // 3 nothing changes and no click sounds, though the smoke still plays. The objects are swapped
  // first because showBus overwrites vehicleNumber.
  if (vehicleNumber < lastVehicle()) {
    menuSounds::click();
    refs::hide(vehiclesArray[static_cast<std::size_t>(vehicleNumber)]);
    refs::show(vehiclesArray[static_cast<std::size_t>(vehicleNumber + 1)]);
    showBus(vehicleNumber + 1);
  }
  puffSmoke();
}

void VehicleSelectionHandler::PreviousVehicleBtn() {
  if (vehicleNumber > 0) {
    menuSounds::click();
    refs::hide(vehiclesArray[static_cast<std::size_t>(vehicleNumber)]);
    refs::show(vehiclesArray[static_cast<std::size_t>(vehicleNumber - 1)]);
    showBus(vehicleNumber - 1);
  }
  puffSmoke();
}

void VehicleSelectionHandler::SelectedBuses(int ID) {
  // With no buses lastVehicle() is -1, so every ID is turned away before the list is indexed.
  if (ID < 0 || ID > lastVehicle()) return;  // a wiring mistake; nothing to show
  // Hides the whole row, so the result doesn't depend on which bus was on show before.
  for (platform::SceneObject* bus : vehiclesArray) refs::hide(bus);
  refs::show(vehiclesArray[static_cast<std::size_t>(ID)]);
  showBus(ID);
}

void VehicleSelectionHandler::SelectedVehicle() {
  menuSounds::click();
  PlayerPrefsHandler::VehicleSelected(currentVehicle);
}

void VehicleSelectionHandler::BuySingleVehicleBtn() {
  menuSounds::click();
  const int price = currentVehicle >= 0 && currentVehicle < static_cast<int>(vehiclesPrice.size())
                        ? vehiclesPrice[static_cast<std::size_t>(currentVehicle)]
                        : 0;
  const int coins = PlayerPrefsHandler::CoinsEarned();
  // Having exactly the price is enough: at a price of 500, 500 coins buy the bus and 499 open the
  // dialog.
  if (coins < price) {
    // Calls bannerTopLeft as the dialog opens; OKUnlockDialogBtn calls bannerTopRight when it
    // closes, so keep the two paired.
    if (MainMenuHandler* menu = MainMenuHandler::instance()) menu->bannerTopLeft();
    refs::show(unlockVehicleDialog);
    return;
  }
  menuSounds::unlock();
  refs::show(particlesEffect);
  startRoutine(ParticlesOff());
  CoinBalance::change(-price);
  // Calls showOwned directly, because the ownership key is stored only on the next line and
  // showPurchase would still find the bus unowned.
  showOwned();
  // From here on owned() answers true for this bus, since it looks for a stored 1 under the same
  // key.
  PreferenceStore::setInt(ownershipKey(currentVehicle), 1);
}

void VehicleSelectionHandler::OKUnlockDialogBtn() {
  menuSounds::click();
  refs::hide(unlockVehicleDialog);
  if (MainMenuHandler* menu = MainMenuHandler::instance()) menu->bannerTopRight();
}

void VehicleSelectionHandler::WatchVideoFunc() {
  AdService& ads = AdService::current();
  if (ads.isRewardVideoAvailable()) {
    // The advert can outlast this scene, so the callback holds a Ref and does nothing if the
    // handler has gone by the time the video closes.
    platform::Ref<VehicleSelectionHandler> self(*this);
    ads.showRewardedVideo([self](bool completed, std::string advertiser) {
      if (self) self->CompleteMethodVideo(completed, std::move(advertiser));
    });
  } else {
    // With no video ready the notice shows and takes itself down a second later, with no tap
    // needed.
    refs::show(conectionError);
    invoke([this] { ConectionErrorFalse(); }, 1.0f);
  }
}

void VehicleSelectionHandler::CompleteMethodVideo(bool completed, std::string) {
  // A skipped video arrives here with completed false and pays nothing.
  if (!completed) return;
  CoinBalance::pay(Reward::Video);
}

void VehicleSelectionHandler::ConectionErrorFalse() { refs::hide(conectionError); }

// The object stays hidden for as long as the pointer is held down; PointerUpClick brings it back.
void VehicleSelectionHandler::PointerDownClick() { refs::hide(vehicleObjectP); }

void VehicleSelectionHandler::PointerUpClick() { refs::show(vehicleObjectP); }

platform::SceneReferences VehicleSelectionHandler::references() const {
  return platform::SceneReferences("VehicleSelectionHandler")
      .add("vehiclesArray", vehiclesArray, 1)
      .add("nextVehicleBtn", nextVehicleBtn)
      .add("prevVehicleBtn", prevVehicleBtn)
      .add("buyBtn", buyBtn)
      .add("playBtn", playBtn)
      .add("unlockVehicleDialog", unlockVehicleDialog)
      .add("vehicleObjectP", vehicleObjectP)
      .add("conectionError", conectionError)
      .add("coinsTxt", coinsTxt)
      .add("vehiclePriceTxt", vehiclePriceTxt)
      .add("lockImg", lockImg)
      .add("speedImg", speedImg)
      .add("accelerationImg", accelerationImg)
      .add("brakingImg", brakingImg)
      .add("handlingImg", handlingImg)
      .add("gripImg", gripImg)
      .add("particlesEffect", particlesEffect)
      .add("Smokeparticle", Smokeparticle);
}
