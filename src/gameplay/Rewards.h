#pragma once
#include <array>
#include <string>
#include <string_view>

#include "platform/ui/Catalogue.h"

// Every deed the game pays coins for, with what it pays. Labels that name an
// amount ("Facebook +150", a dialog's "150") are made from this table, so an
// amount is changed in one place.
enum class Reward { CheckPoint, CoinBox, LevelCompleted, LevelFailed, TimeUp, Facebook, YouTube, Instagram, Video };

class Rewards {
 public:
  struct Row {
    Reward reward;
    int coins;
    // What a button offering the reward says before the amount; empty
    // where no button offers it.
    std::string_view caption;
  };

  static constexpr std::array<Row, 9> table = {{
      {Reward::CheckPoint, 10, ""},
      {Reward::CoinBox, 20, ""},
      {Reward::LevelCompleted, 500, ""},
      {Reward::LevelFailed, 150, ""},
      {Reward::TimeUp, 100, ""},
      {Reward::Facebook, 150, platform::trMark("Facebook")},
      {Reward::YouTube, 100, platform::trMark("YouTube")},
      {Reward::Instagram, 50, platform::trMark("Instagram")},
      {Reward::Video, 500, platform::trMark("Watch video")},
  }};

  static constexpr int coins(Reward reward) {
    for (const Row& row : table) {
      if (row.reward == reward) return row.coins;
    }
    return 0;
  }
  // The amount alone, as the outcome dialogs show it: "150".
  static std::string amountText(Reward reward) { return std::to_string(coins(reward)); }
  // A button's offer: "Facebook +150".
  static std::string offerText(Reward reward);
};
