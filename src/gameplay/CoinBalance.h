#pragma once
#include <string>

#include "gameplay/Rewards.h"

namespace platform {
class Text;
}

// The one way the coin balance changes: the store is written at once and
// every label showing the balance (the HUD's, the menus') follows.
class CoinBalance {
 public:
  static int get();
  // Adds delta (negative to spend) and returns the new balance.
  static int change(int delta);
  // Pays a deed; a level of the player's own pays nothing, since one could
  // be built to farm coins.
  static int pay(Reward reward);
  // What an outcome dialog says the deed paid: "150", or "0" in such a level.
  static std::string paidText(Reward reward);
  // Writes the balance into label now and after every change while the label lives.
  static void show(platform::Text& label);
};
