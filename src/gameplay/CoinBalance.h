#pragma once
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
  static int pay(Reward reward) { return change(Rewards::coins(reward)); }
  // Writes the balance into label now and after every change while the label lives.
  static void show(platform::Text& label);
};
