/*
 * Checks that the rewards pay fixed amounts and that a change of the balance reaches both the
 * preference store and the labels showing it. The reward table is tested on its own, without a
 * scene. The two balance tests load the gameplay scene through the shared fixture, whose HUD
 * brings a coin label of its own.
 */
#include "gameplay/CoinBalance.h"

#include <string>

#include "gameplay/GameplayFixture.h"
#include "gameplay/Rewards.h"

class CoinBalanceTest : public GameplayFixture {};

TEST(RewardsTest, EachDeedPaysItsAmountAndTheOffersNameIt) {
  struct Case {
    Reward reward;
    int coins;
    const char* offer;  // nullptr: no button offers it
  };
  const Case cases[] = {
      {Reward::CheckPoint, 10, nullptr},        {Reward::CoinBox, 20, nullptr},
      {Reward::LevelCompleted, 500, nullptr},   {Reward::LevelFailed, 150, nullptr},
      {Reward::TimeUp, 100, nullptr},           {Reward::Facebook, 150, "Facebook +150"},
      {Reward::YouTube, 100, "YouTube +100"},   {Reward::Instagram, 50, "Instagram +50"},
      {Reward::Video, 500, "Watch video +500"},
  };
  // A reward added to the table without a row here stops the test before the loop.
  ASSERT_EQ(std::size(cases), Rewards::table.size());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    EXPECT_EQ(Rewards::coins(c.reward), c.coins);
    EXPECT_EQ(Rewards::amountText(c.reward), std::to_string(c.coins));
    if (c.offer) {
      EXPECT_EQ(Rewards::offerText(c.reward), c.offer);
    }
  }
}

TEST_F(CoinBalanceTest, EveryShownLabelFollowsAChangeAndTheStoreHasItAtOnce) {
  PlayerPrefsHandler::CoinsEarned(40);
  loadGameplay();
  platform::Text& menuLabel = platform::SceneObject::create("coinsTxt").add<platform::Text>();
  CoinBalance::show(menuLabel);
  EXPECT_EQ(menuLabel.text, "40");
  CoinBalance::show(menuLabel);  // shown twice, still one label

  // 40 coins and 20 for the box give 60; the call returns the new balance, not the amount paid.
  EXPECT_EQ(CoinBalance::pay(Reward::CoinBox), 60);
  EXPECT_EQ(PlayerPrefsHandler::CoinsEarned(), 60);
  EXPECT_EQ(menuLabel.text, "60");
  EXPECT_EQ(ui().coinsScoreTxt->text, "60");

  EXPECT_EQ(CoinBalance::change(-15), 45);
  EXPECT_EQ(platform::PreferenceStore::getInt("Coins"), 45);
  EXPECT_EQ(menuLabel.text, "45");
  EXPECT_EQ(ui().coinsScoreTxt->text, "45");
}

TEST_F(CoinBalanceTest, ALabelGoneWithItsSceneIsLeftAlone) {
  loadGameplay();
  platform::Text* hud = ui().coinsScoreTxt;
  ASSERT_NE(hud, nullptr);
  loadGameplay();  // the first HUD is destroyed with its scene
  step();
  // The store starts empty, so the new label shows just these 10 coins. The pointer hud is stale
  // by now and must not be read.
  EXPECT_EQ(CoinBalance::pay(Reward::CheckPoint), 10);
  EXPECT_EQ(ui().coinsScoreTxt->text, "10");
}
