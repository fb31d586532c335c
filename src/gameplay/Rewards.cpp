#include "gameplay/Rewards.h"

std::string Rewards::offerText(Reward reward) {
  for (const Row& row : table) {
    if (row.reward == reward) return std::string(row.caption) + " +" + amountText(reward);
  }
  return amountText(reward);
}
