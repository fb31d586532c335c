#pragma once
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneReferences.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The showroom: one bus on show at a time, its bars and price; buying with
// coins, coins for a rewarded advert, and the bus chosen for play.
class VehicleSelectionHandler : public platform::Behaviour {
 public:
  // The scene references it reads, each listed once: the scene check and
  // the tests walk this list.
  platform::SceneReferences references() const;

  std::vector<platform::SceneObject*> vehiclesArray;
  platform::SceneObject* nextVehicleBtn = nullptr;
  platform::SceneObject* prevVehicleBtn = nullptr;
  platform::SceneObject* buyBtn = nullptr;
  platform::SceneObject* playBtn = nullptr;
  platform::SceneObject* unlockVehicleDialog = nullptr;
  platform::SceneObject* vehicleObjectP = nullptr;
  platform::SceneObject* conectionError = nullptr;
  platform::Text* coinsTxt = nullptr;
  platform::Text* vehiclePriceTxt = nullptr;
  std::vector<int> vehiclesPrice;
  int currentVehicle = 0;
  int vehicleNumber = 0;
  platform::Image* lockImg = nullptr;
  platform::Image* speedImg = nullptr;
  platform::Image* accelerationImg = nullptr;
  platform::Image* brakingImg = nullptr;
  platform::Image* handlingImg = nullptr;
  platform::Image* gripImg = nullptr;
  platform::SceneObject* particlesEffect = nullptr;
  std::vector<float> speedValue;
  std::vector<float> accelerationValue;
  std::vector<float> brakingValue;
  std::vector<float> handlingValue;
  std::vector<float> gripValue;
  platform::SceneObject* Smokeparticle = nullptr;

  static VehicleSelectionHandler* instance();
  // "UnlockSingleVehicle" + n; bus 0 is always owned.
  static bool owned(int vehicle);

  void NextVehicleBtn();
  void PreviousVehicleBtn();
  void SelectedBuses(int ID);
  void SelectedVehicle();
  void BuySingleVehicleBtn();
  void OKUnlockDialogBtn();
  void WatchVideoFunc();
  void PointerDownClick();
  void PointerUpClick();

  void PurchasedVehicle();
  void VehicleSpec();
  platform::Routine FillAmount(platform::Image* image, float value);
  platform::Routine ParticlesOff();
  void CompleteMethodVideo(bool completed, std::string advertiser);
  void ConectionErrorFalse();

  void onFirstFrame() override;
  void onEnable() override;
  void update() override;

 private:
  int lastVehicle() const { return static_cast<int>(vehiclesArray.size()) - 1; }
  void showPurchase(int vehicle);
  void showOwned();
  void showBus(int vehicle);
  void puffSmoke();
  void showCoins();
};
