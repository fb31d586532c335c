/*
 * Checks the refill offer that appears when the tank runs low: paid refills, a balance that is too
 * small, and a refill earned by watching a video. The tests bring up the offer with offerAt, call
 * a handler and then check tank, gauge, coins, panels, time scale and sound. The vehicle component
 * is switched off so that the tank keeps the level a test gives it.
 */
#include <functional>

#include "gameplay/GameplayFixture.h"

using platform::Time;

// Drives the tank low so the fuel watch shows the offer, as in play.
class FuelHandlingTest : public GameplayFixture {
 protected:
  void SetUp() override {
    GameplayFixture::SetUp();
    loadGameplay();
    step();
    vehicle().setEnabled(false);
  }
  // Needs fewer than 20 litres and a level that has not made its offer yet. A failed assertion
  // here leaves only this helper; the calling test goes on.
  void offerAt(float litres, int coins) {
    PlayerPrefsHandler::CoinsEarned(coins);
    vehicle().fuelTank = litres;
    step(3);
    ASSERT_TRUE(shown(ui().fuelPanel));
    ASSERT_FLOAT_EQ(Time::scale(), 0.0f);
  }
};

TEST_F(FuelHandlingTest, PaidRefills) {
  struct Case {
    void (FuelHandling::*refill)();
    int coins;
    float tank;
    int coinsAfter;
    float tankAfter;
    const char* price;
  };
  // The tank gains the litres in the handler's name and the balance loses the price: 10 + 20 = 30
  // litres and 3000 - 2500 = 500 coins. Rows ending at 0 coins show that the exact price is
  // enough.
  const Case cases[] = {
      {&FuelHandling::TenLiterFuelAdded, 1500, 15.0f, 0, 25.0f, "1500"},
      {&FuelHandling::TwentyLiterFuelAdded, 3000, 10.0f, 500, 30.0f, "2500"},
      {&FuelHandling::ThirtyLiterFuelAdded, 3500, 18.0f, 0, 48.0f, "3500"},
      {&FuelHandling::SixtyLiterFuelAdded, 20001, 5.0f, 1, 65.0f, "20000"},
      {&FuelHandling::EightyLiterFuelAdded, 25000, 19.5f, 0, 99.5f, "25000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.price);
    // The offer comes once per level, so each row needs a new load, and with it a new vehicle to
    // switch off.
    loadGameplay();
    step();
    vehicle().setEnabled(false);
    offerAt(c.tank, c.coins);
    // Through std::invoke: g++ -fsanitize=vptr checks the wrong address when
    // `member->*pmf` is called on a member of the fixture (a false report).
    std::invoke(c.refill, *scene.fuelHandling);
    EXPECT_EQ(PlayerPrefsHandler::CoinsEarned(), c.coinsAfter);
    EXPECT_FLOAT_EQ(vehicle().fuelTank, c.tankAfter);
    // The gauge shows the share of 100 litres, so 25 litres fill 0.25 of it.
    EXPECT_FLOAT_EQ(ui().fuel->fillAmount(), c.tankAfter / 100.0f);
    EXPECT_EQ(ui().coinsScoreTxt->text, std::to_string(c.coinsAfter));
    EXPECT_EQ(ui().fuelpriceDecutedTxt->text, c.price);
    EXPECT_TRUE(shown(ui().fuelUpgradePanel));
    EXPECT_TRUE(shown(ui().fuelPanel)) << "the offer stays beneath the dialog";
    EXPECT_FLOAT_EQ(Time::scale(), 1.0f);
    // Time runs again behind the dialog, but the sound stays muted until OK is pressed.
    EXPECT_FLOAT_EQ(platform::AudioListener::volume(), 0.0f);
    EXPECT_FALSE(shown(ui().gamePlayControlsPanel));

    scene.buttons->OkBtnFuelUpgardeP();
    EXPECT_FALSE(shown(ui().fuelUpgradePanel));
    EXPECT_FALSE(shown(ui().fuelPanel));
    EXPECT_TRUE(shown(ui().gamePlayControlsPanel));
    EXPECT_FLOAT_EQ(platform::AudioListener::volume(), 1.0f);
  }
}

TEST_F(FuelHandlingTest, EightyLitresOnNineteenAndAHalfShowsPointNineNineFive) {
  offerAt(19.5f, 25000);
  scene.fuelHandling->EightyLiterFuelAdded();
  EXPECT_FLOAT_EQ(ui().fuel->fillAmount(), 0.995f);
}

TEST_F(FuelHandlingTest, NotEnoughCoinsChangesNothingUntilOk) {
  // One coin short of the 2500 that twenty litres cost.
  offerAt(15.0f, 2499);
  scene.fuelHandling->TwentyLiterFuelAdded();
  EXPECT_TRUE(shown(ui().notEnoughCashPanel));
  EXPECT_FALSE(shown(ui().fuelUpgradePanel));
  EXPECT_EQ(PlayerPrefsHandler::CoinsEarned(), 2499);
  EXPECT_FLOAT_EQ(vehicle().fuelTank, 15.0f);
  EXPECT_FLOAT_EQ(Time::scale(), 0.0f);

  scene.buttons->OkBtnNotEnoughCashP();
  EXPECT_FALSE(shown(ui().notEnoughCashPanel));
  EXPECT_FALSE(shown(ui().fuelPanel));
  EXPECT_TRUE(shown(ui().gamePlayControlsPanel));
  EXPECT_FLOAT_EQ(Time::scale(), 1.0f);
  EXPECT_FLOAT_EQ(platform::AudioListener::volume(), 1.0f);
  // The tank is still low at 15 litres, so these frames would bring the offer back if it could be
  // made twice.
  step(2);
  EXPECT_FALSE(shown(ui().fuelPanel)) << "the offer is made once per level";
  EXPECT_FLOAT_EQ(vehicle().fuelTank, 15.0f);
}

TEST_F(FuelHandlingTest, RewardedRefillWatchedToTheEndResumesPlay) {
  offerAt(12.0f, 0);
  scene.fuelHandling->WatchVideoFuelAdded();
  // The recording ad service keeps the callback, which lets the test decide when and how the video
  // ends.
  ASSERT_TRUE(ads->pendingReward);
  ads->pendingReward(true, "LocalAds");
  EXPECT_TRUE(logged("Closed rewarded from: LocalAds -> Completed True"));
  // The video is worth 50 litres: 12 + 50 = 62.
  EXPECT_FLOAT_EQ(vehicle().fuelTank, 62.0f);
  EXPECT_FLOAT_EQ(ui().fuel->fillAmount(), 0.62f);
  EXPECT_FALSE(shown(ui().fuelPanel));
  EXPECT_FLOAT_EQ(Time::scale(), 1.0f);
  EXPECT_FLOAT_EQ(platform::AudioListener::volume(), 1.0f);
  EXPECT_TRUE(shown(ui().gamePlayControlsPanel));
}

TEST_F(FuelHandlingTest, RewardedRefillClosedEarlyKeepsTheOffer) {
  offerAt(12.0f, 0);
  scene.fuelHandling->WatchVideoFuelAdded();
  ads->pendingReward(false, "LocalAds");
  EXPECT_TRUE(logged("Closed rewarded from: LocalAds -> Completed False"));
  EXPECT_FLOAT_EQ(vehicle().fuelTank, 12.0f);
  EXPECT_TRUE(shown(ui().fuelPanel));
  EXPECT_FLOAT_EQ(Time::scale(), 0.0f);
}

TEST_F(FuelHandlingTest, RewardArrivingAfterTheSceneWentIsDropped) {
  offerAt(12.0f, 0);
  scene.fuelHandling->WatchVideoFuelAdded();
  // A copy, so the callback can still be called whatever the ad service does with its own on the
  // way home.
  auto reward = ads->pendingReward;
  scene.buttons->HomeBtnPressed();
  // This frame carries out the switch to the menu, so the refill handler is gone when the reward
  // arrives.
  step();
  reward(true, "LocalAds");
  EXPECT_FALSE(logged("Closed rewarded from: LocalAds -> Completed True"));
}
