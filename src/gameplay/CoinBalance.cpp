/*
 * Holds no balance of its own: change reads and writes the stored one, then rewrites the labels
 * that show has registered.
 */
#include "gameplay/CoinBalance.h"

#include <algorithm>
#include <string>
#include <vector>

#include "gameplay/CustomLevel.h"
#include "gameplay/PlayerPrefsHandler.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace {

std::vector<platform::Ref<platform::Text>>& labels() {
  static std::vector<platform::Ref<platform::Text>> shown;
  return shown;
}

void writeAll(int balance) {
  auto& shown = labels();
  // Labels that have died since the last change are dropped first, as the loop below writes
  // through every one left.
  std::erase_if(shown, [](const platform::Ref<platform::Text>& label) { return !label; });
  for (const auto& label : shown) label->text = std::to_string(balance);
}

}  // namespace

int CoinBalance::get() { return PlayerPrefsHandler::CoinsEarned(); }

int CoinBalance::change(int delta) {
  const int balance = PlayerPrefsHandler::CoinsEarned() + delta;
  PlayerPrefsHandler::CoinsEarned(balance);
  writeAll(balance);
  return balance;
}

// In the player's own level the balance comes back unchanged and no label is rewritten.
int CoinBalance::pay(Reward reward) { return CustomLevel::playing() ? get() : change(Rewards::coins(reward)); }

std::string CoinBalance::paidText(Reward reward) { return CustomLevel::playing() ? "0" : Rewards::amountText(reward); }

void CoinBalance::show(platform::Text& label) {
  auto& shown = labels();
  // Showing the same label again refreshes it without listing it twice.
  if (std::find(shown.begin(), shown.end(), &label) == shown.end()) shown.emplace_back(label);
  label.text = std::to_string(get());
}
