/*
 * Drives the level clock frame by frame and checks its label, its minute rollover and the single
 * time-up at its end. A minute on this clock lasts 58 s: the seconds fall from 59 to 1, and going
 * under 1 takes the next minute or, with none left, raises the time-up. The fixture's tests load
 * the scene, set the level or the clock's fields, then step and read the label and the panel. The
 * ClockReading test checks the same arithmetic in LevelRules without a scene.
 */
#include "gameplay/GameplayFixture.h"
#include "platform/core/Application.h"
#include "platform/prefs/PlayerOptions.h"

class TimeUPHandlerTest : public GameplayFixture {
 protected:
  // The options and the headless flag are static and outlive a test, so both go back here;
  // otherwise an assist switched on by one test could lengthen the clock of the next.
  void TearDown() override {
    platform::PlayerOptions::reset();
    platform::Application::setHeadless(false);
    GameplayFixture::TearDown();
  }
  static void assistMoreTime(bool on) {
    platform::Application::setHeadless(true);  // options in force for the run, nothing written
    platform::PlayerOptions options;
    options.assistMoreTime = on;
    platform::PlayerOptions::save(options);
  }
  TimeUPHandler& timer() { return *scene.timer; }
  const std::string& label() { return scene.clock->text; }
  int timeUps() { return static_cast<int>(std::count(ads->interstitials.begin(), ads->interstitials.end(), 0)); }
};

TEST_F(TimeUPHandlerTest, AllowanceTable) {
  struct Row {
    int mins;
    float secs;
  };
  const Row table[15] = {{8, 50.0f}, {2, 50.0f}, {2, 55.0f}, {3, 10.0f}, {3, 20.0f}, {3, 30.0f}, {3, 40.0f}, {3, 50.0f},
                         {3, 50.0f}, {3, 55.0f}, {4, 15.0f}, {4, 20.0f}, {4, 25.0f}, {4, 35.0f}, {4, 45.0f}};
  loadGameplay();
  for (int level = 0; level < 15; ++level) {
    timer().level = level;
    timer().Gametime();
    EXPECT_EQ(timer().mins, table[level].mins) << level;
    EXPECT_EQ(timer().secs, table[level].secs) << level;
  }
  // One index on each side of the table: the clock keeps the 0:00 set here, so no allowance is
  // written for it.
  for (const int outside : {-1, 15}) {
    timer().mins = 0;
    timer().secs = 0.0f;
    timer().level = outside;
    timer().Gametime();
    EXPECT_EQ(timer().mins, 0);
    EXPECT_EQ(timer().secs, 0.0f);
  }
}

TEST_F(TimeUPHandlerTest, FirstFrameOfLevelZeroShows0849ThenMinutesRollOverAtOne) {
  loadGameplay();
  step();
  EXPECT_EQ(label(), "08 : 49");
  run(48.0f);
  EXPECT_EQ(label(), "08 : 01");
  // The rollover frame shows 59 of the next minute; 00 is never shown.
  for (int frame = 0; frame < 120 && label() == "08 : 01"; ++frame) step();
  EXPECT_EQ(label(), "07 : 59");
  EXPECT_EQ(timer().mins, 7);
}

TEST_F(TimeUPHandlerTest, LabelPadsSecondsBelowTen) {
  struct Case {
    float secs;
    const char* text;
  };
  loadGameplay();
  step();
  // 9.99 must read 09: the label drops the fraction and does not round up to 10.
  for (const Case c : {Case{10.5f, "03 : 10"}, Case{9.99f, "03 : 09"}, Case{1.5f, "03 : 01"}}) {
    timer().mins = 3;
    timer().secs = c.secs + 1.0f / 60;  // this frame takes its own time off first
    step();
    EXPECT_EQ(label(), c.text) << c.secs;
  }
}

TEST_F(TimeUPHandlerTest, TimeUpOnceWhenUnderASecondOfTheLastMinute) {
  loadGameplay();
  step();
  timer().mins = 0;
  timer().secs = 2.0f;
  // 2.0 less 0.9 leaves 1.1, still above the limit; the next 0.2 goes under 1 and ends the level.
  run(0.9f);
  EXPECT_FALSE(shown(ui().timeUpPanel));
  EXPECT_EQ(label(), "00 : 01");
  run(0.2f);
  EXPECT_TRUE(shown(ui().timeUpPanel));
  EXPECT_EQ(timer().mins, -1);
  EXPECT_EQ(label(), "00 : 00");
  platform::Time::setScale(1.0f);  // as if a dialog let the game run on
  // Longer than a whole 58 s minute, so a clock that rolled over again from -1 would raise a
  // second time-up here.
  run(70.0f);
  EXPECT_EQ(timeUps(), 1);
  EXPECT_EQ(PlayerPrefsHandler::CoinsEarned(), 100);
  EXPECT_EQ(label(), "00 : 00");
}

TEST_F(TimeUPHandlerTest, LevelOutsideTheTableTimesUpOnTheFirstFrame) {
  loadGameplay();
  // Set after loading but before the first step, which is when the level is read. A level outside
  // the table gets no allowance, and a clock at 0:00 is already under a second.
  PlayerPrefsHandler::SelectedLevel(-3);
  step();
  EXPECT_TRUE(shown(ui().timeUpPanel));
  EXPECT_EQ(label(), "00 : 00");
}

TEST_F(TimeUPHandlerTest, WholeAllowanceOfLevelOneRunsOutOnTime) {
  PlayerPrefsHandler::SelectedLevel(1);
  loadGameplay();
  run(164.5f);
  EXPECT_FALSE(shown(ui().timeUpPanel));
  run(1.0f);
  EXPECT_TRUE(shown(ui().timeUpPanel));
}

// The assist's clock runs half as long again, whatever the level, and
// reaches its time-up to the frame; off, the clock is the table's.
TEST_F(TimeUPHandlerTest, MoreTimeRunsOneAndAHalfTimesTheAllowance) {
  struct Case {
    int level;
    bool moreTime;
    float untilTimeUp;
    const char* firstLabel;
  };
  // Level 1 has 165 s, and 165 × 1.5 = 247.5 s is 4 minutes of 58 s and 15.5 s. Seconds count down
  // to 1, not 0, so that reads 4:16.5.
  for (const Case c : {Case{1, false, 165.0f, "02 : 49"}, Case{1, true, 247.5f, "04 : 16"},
                       Case{0, true, 769.5f, "13 : 16"}, Case{14, true, 414.0f, "07 : 08"}}) {
    SCOPED_TRACE(c.level * 10 + c.moreTime);
    assistMoreTime(c.moreTime);
    PlayerPrefsHandler::SelectedLevel(c.level);
    loadGameplay();
    step();
    EXPECT_EQ(timer().moreTime, c.moreTime);
    EXPECT_EQ(label(), c.firstLabel);
    EXPECT_NEAR(timer().secondsLeft(), c.untilTimeUp - 1.0f / 60, 1e-3f);
    run(c.untilTimeUp - 0.5f);
    EXPECT_FALSE(shown(ui().timeUpPanel));
    run(0.8f);  // each minute's rollover may take a frame more
    EXPECT_TRUE(shown(ui().timeUpPanel));
    EXPECT_EQ(timeUps(), 1);
    ads->interstitials.clear();
    platform::Time::setScale(1.0f);  // as the buttons that leave the dialog do
  }
}

TEST_F(TimeUPHandlerTest, StandsStillWhileTheGameIsStopped) {
  loadGameplay();
  step();
  platform::Time::setScale(0.0f);
  step(300);
  EXPECT_EQ(label(), "08 : 49");
}

// The clock's readings and game seconds until the time-up, both ways: the
// table's starts, a minute's edges and an empty clock.
TEST(ClockReading, ConvertsBothWaysWithFiftyEightSecondMinutes) {
  struct Case {
    int mins;
    float secs;
    float gameSeconds;
  };
  // 8:50 is 8 × 58 + 50 - 1 = 513 s; the 1 comes off because a reading of 0:01 has nothing left.
  for (const Case c : {Case{8, 50.0f, 513.0f}, Case{2, 50.0f, 165.0f}, Case{4, 45.0f, 276.0f}, Case{1, 1.0f, 58.0f},
                       Case{0, 59.0f, 58.0f}, Case{0, 30.5f, 29.5f}, Case{0, 1.0f, 0.0f}}) {
    EXPECT_FLOAT_EQ(LevelRules::clockSeconds({c.mins, c.secs}), c.gameSeconds) << c.mins << ":" << c.secs;
  }
  for (const float seconds : {0.0f, 0.5f, 29.5f, 57.9f, 58.0f, 116.25f, 513.0f}) {
    const LevelRules::ClockReading r = LevelRules::clockReading(seconds);
    EXPECT_GE(r.secs, 1.0f) << seconds;
    EXPECT_LT(r.secs, 59.0f) << seconds;
    EXPECT_FLOAT_EQ(LevelRules::clockSeconds(r), seconds) << seconds;
  }
  for (int level = 0; level < LevelRules::kLevelsPerMode; ++level) {
    const auto i = static_cast<std::size_t>(level);
    const LevelRules::ClockReading start = LevelRules::clockReading(LevelRules::clockAllowance(level));
    EXPECT_EQ(start.mins, LevelRules::kClockMinutes[i]) << level;
    EXPECT_FLOAT_EQ(start.secs, LevelRules::kClockSeconds[i]) << level;
  }
}

// A step of several seconds at once counts as a frame of that length would.
TEST_F(TimeUPHandlerTest, CountDownStepsRollTheMinuteAndRaiseTheTimeUpOnce) {
  loadGameplay();
  step();
  timer().mins = 1;
  timer().secs = 1.2f;
  // 1.2 less 0.5 is 0.7, under 1, so the minute rolls to exactly 59: the 0.3 s of overshoot is
  // dropped, not carried over.
  timer().countDown(0.5f);
  EXPECT_EQ(timer().mins, 0);
  EXPECT_EQ(timer().secs, 59.0f);
  EXPECT_EQ(label(), "00 : 59");
  timer().mins = 0;
  timer().secs = 1.4f;
  // The first step takes 1.4 to 0.9 and raises the time-up; the other three must not raise it
  // again.
  for (int i = 0; i < 4; ++i) timer().countDown(0.5f);
  EXPECT_TRUE(shown(ui().timeUpPanel));
  EXPECT_EQ(timer().mins, -1);
  EXPECT_EQ(timeUps(), 1);
}
