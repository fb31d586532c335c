#pragma once
#include <string>

#include "platform/core/Behaviour.h"

// Answers the refill offer shown when the tank runs low: five refills paid
// with coins and one earned by watching a rewarded video.
class FuelHandling : public platform::Behaviour {
 public:
  void TenLiterFuelAdded();
  void TwentyLiterFuelAdded();
  void ThirtyLiterFuelAdded();
  void SixtyLiterFuelAdded();
  void EightyLiterFuelAdded();
  void WatchVideoFuelAdded();

  // A paid refill of fuelValAdd of a full tank for coinAmount coins.
  void GenericFunction(int coinAmount, float fuelValAdd);
  // The rewarded video has closed.
  void CompleteMethod(bool completed, std::string advertiser);

  // Sitting on the refill offer, it starts with the offer: the game stops.
  void onFirstFrame() override;

 private:
  void addFuel(float litres);
};
