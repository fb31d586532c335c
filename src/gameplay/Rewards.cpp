/*
 * Builds a reward button's translated label, or the bare amount if the table lacks the reward.
 */
#include "gameplay/Rewards.h"

std::string Rewards::offerText(Reward reward) {
  for (const Row& row : table) {
    if (row.reward == reward) {
      return platform::tr("{offer} +{coins}", {{"offer", platform::tr(row.caption)}, {"coins", amountText(reward)}});
    }
  }
  return amountText(reward);
}
