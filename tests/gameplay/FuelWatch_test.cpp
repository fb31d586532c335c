/*
 * Checks how the gauge follows the tank and what a falling level sets off: a warning picture
 * between 0.3 and 0.36 of a full gauge, a refill offer below 0.2, and a failed level when the tank
 * is almost empty. The warning and the offer each come once per level, so a test that needs a
 * fresh one loads the scene again.
 */
#include "gameplay/GameplayFixture.h"

using platform::Time;

// The gauge is compared in the frame after the one that set it, as in play.
class FuelWatchTest : public GameplayFixture {
 protected:
  void SetUp() override {
    GameplayFixture::SetUp();
    loadGameplay();
    step();
    vehicle().setEnabled(false);  // the test decides the tank level
  }
  // One frame is enough to read the gauge; the default of two also lets the watch act on it.
  void tankThenFrames(float litres, int frames = 2) {
    vehicle().fuelTank = litres;
    step(frames);
  }
};

TEST_F(FuelWatchTest, GaugeFollowsTheTank) {
  tankThenFrames(64.0f, 1);
  EXPECT_FLOAT_EQ(ui().fuel->fillAmount(), 0.64f);
}

TEST_F(FuelWatchTest, WarningOnceInsideTheBand) {
  tankThenFrames(40.0f);
  EXPECT_FALSE(shown(ui().fuelWarnImg));
  tankThenFrames(35.0f);
  EXPECT_TRUE(shown(ui().fuelWarnImg));
  EXPECT_TRUE(level().oneTimeWarnImg);
  // Hidden by hand, so that a second warning at 33 litres, still inside the band, would be
  // noticed.
  ui().fuelWarnImg->object().setActive(false);
  tankThenFrames(33.0f);
  EXPECT_FALSE(shown(ui().fuelWarnImg)) << "shown once only";
}

TEST_F(FuelWatchTest, BandEdgesAreFloatFillsAgainstDoubles) {
  struct Case {
    std::vector<float> litres;
    bool warned;
  };
  const Case cases[] = {
      {{36.0f}, false},  // 0.36f is a little above 0.36
      {{30.0f}, true},   // 0.3f is a little above 0.3, so inside
      {{29.0f}, false},
      {{40.0f, 25.0f}, false},  // a jump across the band in one frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.litres.back());
    // Loading again clears the warning flag that the row before may have set.
    loadGameplay();
    step();
    vehicle().setEnabled(false);
    for (const float litres : c.litres) tankThenFrames(litres);
    EXPECT_EQ(shown(ui().fuelWarnImg), c.warned);
    EXPECT_EQ(level().oneTimeWarnImg, c.warned);
  }
}

TEST_F(FuelWatchTest, ExactlyPointTwoIsNotYetLow) {
  tankThenFrames(20.0f);
  // Widened to a double, 0.2f is a little above 0.2; 19.9 litres give 0.199, which is below.
  ASSERT_EQ(ui().fuel->fillAmount(), 0.2f);
  EXPECT_FALSE(shown(ui().fuelPanel));
  EXPECT_FLOAT_EQ(Time::scale(), 1.0f);
  tankThenFrames(19.9f);
  EXPECT_TRUE(shown(ui().fuelPanel));
}

TEST_F(FuelWatchTest, LowTankStopsAndOffersARefillOncePerLevel) {
  ui().gamePlayControlsPanel->setActive(true);
  tankThenFrames(15.0f);
  EXPECT_TRUE(shown(ui().fuelPanel));
  EXPECT_FALSE(shown(ui().gamePlayControlsPanel));
  EXPECT_FLOAT_EQ(Time::scale(), 0.0f);
  EXPECT_FLOAT_EQ(platform::AudioListener::volume(), 0.0f);
  EXPECT_FLOAT_EQ(ui().fuel->fillAmount(), 0.15f);

  // Refilled and running low again: no second offer.
  ui().fuelPanel->setActive(false);
  // Restarts time by hand, so that a second offer would show in the time scale as well as the
  // panel.
  Time::setScale(1.0f);
  tankThenFrames(90.0f);
  tankThenFrames(12.0f);
  EXPECT_FALSE(shown(ui().fuelPanel));
  EXPECT_FLOAT_EQ(Time::scale(), 1.0f);
  EXPECT_FLOAT_EQ(ui().fuel->fillAmount(), 0.12f);
}

TEST_F(FuelWatchTest, EmptyTankFailsOnce) {
  PlayerPrefsHandler::CoinsEarned(0);
  tankThenFrames(10.0f, 1);
  tankThenFrames(0.01f, 5);
  EXPECT_TRUE(level().oneTimeFail);
  EXPECT_TRUE(shown(ui().levelFailPanel));
  // Failing pays 150 coins; a second failure within the five frames would make it 300.
  EXPECT_EQ(PlayerPrefsHandler::CoinsEarned(), 150);
  EXPECT_FLOAT_EQ(ui().fuel->fillAmount(), 0.0001f);
  EXPECT_FLOAT_EQ(Time::scale(), 0.0001f);
  EXPECT_FALSE(shown(ui().fuelPanel)) << "an empty tank fails instead of offering";
}
