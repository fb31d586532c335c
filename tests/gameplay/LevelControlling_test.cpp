/*
 * Takes a loaded gameplay scene from the start of a level to its outcome and checks what each
 * outcome pays, shows, stores and does to the game speed. Tests write their preferences before
 * loadGameplay(), because the scene picks its level and bus from them while it loads. Most
 * outcomes are then set off by calling the controller directly, with total_time_play set by hand
 * instead of playing for minutes. Preferences and Time::scale are static state outside the scene,
 * so looping tests set their inputs again in each pass.
 */
#include "gameplay/GameplayFixture.h"
#include "gameplay/LevelFailed.h"
#include "platform/core/Application.h"
#include "platform/prefs/PlayerOptions.h"
#include "platform/render/RenderSettings.h"

using platform::BannerPosition;
using platform::Time;

class LevelControllingTest : public GameplayFixture {};

TEST_F(LevelControllingTest, SetUpSwitchesOnTheSelectedLevelAndBus) {
  struct Case {
    int mode;
    int stored;
    int level;
  };
  // There are 15 levels, indexed 0 to 14. The stored 20 is past the end, so the load must bring it
  // down to 14 and write that back; the stored 14 is the edge that must stay as it is.
  for (const Case c : {Case{0, 3, 3}, Case{1, 7, 7}, Case{0, 20, 14}, Case{1, 14, 14}}) {
    SCOPED_TRACE(c.stored);
    PlayerPrefsHandler::SelectedMode(c.mode);
    PlayerPrefsHandler::SelectedLevel(c.stored);
    PlayerPrefsHandler::VehicleSelected(2);
    platform::AudioListener::setVolume(0.3f);
    loadGameplay();
    EXPECT_EQ(PlayerPrefsHandler::SelectedLevel(), c.level);
    const auto& levels = c.mode == 0 ? scene.cityLevels : scene.offroadLevels;
    for (int i = 0; i < 15; ++i) EXPECT_EQ(levels[static_cast<std::size_t>(i)]->activeSelf(), i == c.level) << i;
    EXPECT_EQ(level().cityMode->activeSelf(), c.mode == 0);
    EXPECT_EQ(platform::RenderSettings::skybox(), c.mode == 0 ? scene.citySky : scene.offroadSky);
    EXPECT_FLOAT_EQ(platform::AudioListener::volume(), 1.0f);
    for (int i = 0; i < kBuses; ++i) EXPECT_EQ(scene.buses[static_cast<std::size_t>(i)]->activeSelf(), i == 2);
    // The layout placed the selected bus and the driver before the bus came on.
    const glm::vec3 at = scene.buses[2]->transform().position();
    // The x coordinate tells which level's layout was used: level 3 expects 103, and the stored 20
    // expects 114, so placement has to use the corrected level too.
    EXPECT_NEAR(at.x, 100.0f + static_cast<float>(c.level), 1e-3f);
    EXPECT_NEAR(scene.driver->transform().position().x, 95.0f, 1e-3f);
  }
}

TEST_F(LevelControllingTest, PlayTimeText) {
  struct Case {
    float seconds;
    const char* text;
  };
  // Seconds are cut, not rounded, and not padded: 125.7 is 2 minutes and 5.7 seconds, shown as
  // 2:5, and 59.9 stays 0:59 instead of becoming 1:00.
  for (const Case c : {Case{125.7f, "2:5"}, Case{600.0f, "10:0"}, Case{59.9f, "0:59"}, Case{0.0f, "0:0"}}) {
    EXPECT_EQ(LevelControlling::playTimeText(c.seconds), c.text) << c.seconds;
  }
}

TEST_F(LevelControllingTest, PlayTimeAddsScaledFrameTime) {
  loadGameplay();
  step(60);
  EXPECT_NEAR(level().total_time_play, 1.0f, 1e-3f);
}

TEST_F(LevelControllingTest, CompletedPaysShowsAndFreezes) {
  PlayerPrefsHandler::CoinsEarned(40);
  PlayerPrefsHandler::SelectedLevel(4);
  loadGameplay();
  step();
  level().total_time_play = 125.7f;
  // Switched on first, or the later check that completion hides it would prove nothing.
  ui().musicContainer->setActive(true);
  // Drops the banner calls recorded so far, leaving those that completion makes for the exact
  // comparison below.
  ads->banners.clear();
  level().LevelCompleted();
  EXPECT_FLOAT_EQ(Time::scale(), 0.0001f);
  EXPECT_EQ(PlayerPrefsHandler::CoinsEarned(), 540);
  // The reward is 500, so 40 becomes 540. The completed panel shows this new total, while the
  // failed and time-up panels show the reward alone.
  EXPECT_EQ(ui().lcCoinsEarnedTxt->text, "540");
  EXPECT_EQ(ui().lcTimeTxt->text, "2:5");
  EXPECT_TRUE(shown(ui().levelCompletePanel));
  EXPECT_FALSE(shown(ui().gamePlayControlsPanel));
  EXPECT_FALSE(shown(ui().musicContainer));
  EXPECT_FALSE(shown(bus().vehicelAudioOff));
  EXPECT_FALSE(shown(ui().rateUsPanel));
  EXPECT_TRUE(shown(ui().sideBanner));
  EXPECT_FALSE(shown(ui().TopBanner));
  EXPECT_EQ(ads->banners, std::vector<BannerPosition>{BannerPosition::topLeftRect});
  EXPECT_EQ(ads->interstitials, std::vector<int>{0});
  EXPECT_TRUE(sounds().levelCompleteSound->isPlaying());
  // 1.2 s of game time at 0.0001 lasts hours: the listener stays on.
  step(120);
  EXPECT_FLOAT_EQ(platform::AudioListener::volume(), 1.0f);
}

// A run with the more-time assist is paid and opens the next level like any
// other; the dialog says which clock it ran on and shows that clock's record.
TEST_F(LevelControllingTest, CompletedWithMoreTimeIsMarkedAndKeepsItsOwnRecord) {
  for (const bool moreTime : {false, true}) {
    SCOPED_TRACE(moreTime);
    platform::Application::setHeadless(true);
    platform::PlayerOptions options;
    options.assistMoreTime = moreTime;
    platform::PlayerOptions::save(options);
    platform::PreferenceStore::setInt("rateus", 1);
    PlayerPrefsHandler::CoinsEarned(0);
    // Each pass plays a level of its own, so a record saved by the first cannot upset the second
    // pass's check that the plain record is absent.
    PlayerPrefsHandler::SelectedLevel(moreTime ? 4 : 3);
    PlayerPrefsHandler::UnlockedLevel(moreTime ? 5 : 4);
    loadGameplay();
    step();
    level().total_time_play = 100.0f;
    level().LevelCompleted();
    EXPECT_EQ(level().assistMoreTime(), moreTime);
    EXPECT_EQ(shown(ui().lcAssist), moreTime);
    EXPECT_EQ(PlayerPrefsHandler::CoinsEarned(), 500);
    EXPECT_EQ(PlayerPrefsHandler::UnlockedLevel(), moreTime ? 6 : 5);
    const int lvl = moreTime ? 4 : 3;
    EXPECT_EQ(platform::PreferenceStore::getInt("BestTime0_" + std::to_string(lvl), -1), moreTime ? -1 : 100);
    EXPECT_EQ(platform::PreferenceStore::getInt("BestTimeAssist0_" + std::to_string(lvl), -1), moreTime ? 100 : -1);
    // 100 s of level 4's 193 s leaves under half; of its 289.5 s, over half.
    EXPECT_EQ(platform::PreferenceStore::getInt("StarsAssist0_4", 0), moreTime ? 3 : 0);
  }
  // These settings are static and outlast the scene. The checks in the loop are EXPECTs, which
  // carry on after a failure, so this cleanup is still reached.
  platform::PlayerOptions::reset();
  platform::Application::setHeadless(false);
}

TEST_F(LevelControllingTest, UnlockRule) {
  struct Case {
    int level;
    int unlocked;
    int after;
  };
  // The count rises when the finished index plus one equals it: 13 with 14 open gives 15. It stops
  // at 15, so finishing the last level changes nothing, and replaying level 5 with 9 open leaves
  // 9.
  for (const Case c : {Case{13, 14, 15}, Case{14, 15, 15}, Case{5, 9, 9}, Case{0, 1, 2}, Case{2, 3, 4}}) {
    SCOPED_TRACE(c.level);
    PlayerPrefsHandler::SelectedLevel(c.level);
    PlayerPrefsHandler::UnlockedLevel(c.unlocked);
    platform::PreferenceStore::setInt("rateus", 1);
    loadGameplay();
    level().LevelCompleted();
    EXPECT_EQ(PlayerPrefsHandler::UnlockedLevel(), c.after);
    EXPECT_EQ(platform::PreferenceStore::getInt("UnlockedLevel1", 1), 1) << "the other mode keeps its count";
  }
}

TEST_F(LevelControllingTest, RatingPromptOnTheThirdLevelRunsTheGameAndSilencesLater) {
  PlayerPrefsHandler::SelectedLevel(2);
  loadGameplay();
  step();
  level().LevelCompleted();
  EXPECT_TRUE(shown(ui().rateUsPanel));
  EXPECT_TRUE(shown(ui().levelCompletePanel));
  EXPECT_FLOAT_EQ(Time::scale(), 1.0f);
  // Completion silences the listener after 1.2 s of game time; 1.1 s and then 1.3 s in total fall
  // on either side of that.
  run(1.1f);
  EXPECT_FLOAT_EQ(platform::AudioListener::volume(), 1.0f);
  run(0.2f);
  EXPECT_FLOAT_EQ(platform::AudioListener::volume(), 0.0f);
}

TEST_F(LevelControllingTest, NoRatingPromptOnceRated) {
  PlayerPrefsHandler::SelectedLevel(5);
  platform::PreferenceStore::setInt("rateus", 1);
  loadGameplay();
  level().LevelCompleted();
  EXPECT_FALSE(shown(ui().rateUsPanel));
  EXPECT_FLOAT_EQ(Time::scale(), 0.0001f);
}

TEST_F(LevelControllingTest, FailureZoneFailsOnEveryContactAndPaysAgain) {
  PlayerPrefsHandler::CoinsEarned(10);
  loadGameplay();
  step();
  level().total_time_play = 59.9f;
  platform::Collider& zone = trigger("zone", "Untagged");
  auto& failure = zone.object().add<LevelFailed>();
  platform::Collider& busBody = *scene.buses[0]->get<platform::Collider>();
  ads->banners.clear();
  failure.onTriggerEnter(busBody);
  // Each failing contact pays 150 again, so the total counts the failures: 10, 160, 310, 460, 610.
  // A contact that is ignored leaves it unchanged.
  EXPECT_EQ(PlayerPrefsHandler::CoinsEarned(), 160);
  EXPECT_EQ(ui().lfCoinsEarnedTxt->text, "150");
  EXPECT_EQ(ui().lfTimeTxt->text, "0:59");
  EXPECT_TRUE(shown(ui().levelFailPanel));
  EXPECT_FALSE(shown(ui().gamePlayControlsPanel));
  EXPECT_TRUE(scene.buses[0]->get<platform::RigidBody>()->isKinematic());
  EXPECT_FLOAT_EQ(Time::scale(), 0.0001f);
  EXPECT_FALSE(shown(ui().sideBanner)) << "the failed outcome leaves the banner frames alone";
  EXPECT_TRUE(shown(ui().TopBanner));
  EXPECT_EQ(ads->banners, std::vector<BannerPosition>{BannerPosition::topLeftRect});
  failure.onTriggerEnter(busBody);
  EXPECT_EQ(PlayerPrefsHandler::CoinsEarned(), 310);
  EXPECT_EQ(ads->interstitials, (std::vector<int>{0, 0}));

  // Other objects do nothing; items fail by trigger and by collision.
  failure.onTriggerEnter(trigger("cone", "Untagged"));
  EXPECT_EQ(PlayerPrefsHandler::CoinsEarned(), 310);
  platform::Collider& crate = trigger("crate", "Items");
  failure.onTriggerEnter(crate);
  EXPECT_EQ(PlayerPrefsHandler::CoinsEarned(), 460);
  platform::Collision hit{&crate, &crate.object(), {}, {}};
  failure.onCollisionEnter(hit);
  EXPECT_EQ(PlayerPrefsHandler::CoinsEarned(), 610);
  // The bus that fails the level through the trigger is ignored here: the two handlers accept
  // different objects.
  platform::Collision byBus{&busBody, scene.buses[0], {}, {}};
  failure.onCollisionEnter(byBus);
  EXPECT_EQ(PlayerPrefsHandler::CoinsEarned(), 610) << "only items fail by collision";
}

TEST_F(LevelControllingTest, TimeUpPays100AndMovesTheBanner) {
  PlayerPrefsHandler::CoinsEarned(5);
  loadGameplay();
  step();
  level().total_time_play = 600.0f;
  level().TimeUpPanel();
  EXPECT_EQ(PlayerPrefsHandler::CoinsEarned(), 105);
  EXPECT_EQ(ui().tuCoinsEarnedTxt->text, "100");
  EXPECT_EQ(ui().tuTimeTxt->text, "10:0");
  EXPECT_TRUE(shown(ui().timeUpPanel));
  EXPECT_FALSE(shown(ui().gamePlayControlsPanel));
  EXPECT_TRUE(shown(ui().sideBanner));
  EXPECT_FALSE(shown(ui().TopBanner));
  EXPECT_TRUE(sounds().levelFailSound->isPlaying());
  EXPECT_FLOAT_EQ(Time::scale(), 0.0001f);
}

// The rating prompt runs the game on behind the completed level: the clock,
// the fuel watch and the failure zones must leave the outcome as it is.
TEST_F(LevelControllingTest, CompletedLevelTakesNoSecondOutcome) {
  PlayerPrefsHandler::SelectedLevel(2);
  loadGameplay();
  step();
  level().LevelCompleted();
  // This has to be fatal: at the frozen speed the 200 s below would be 0.02 s of game time, and
  // the checks would pass without testing anything.
  ASSERT_FLOAT_EQ(Time::scale(), 1.0f);
  const int paid = PlayerPrefsHandler::CoinsEarned();
  const std::string clock = scene.clock->text;
  vehicle().fuelTank = 10.0f;
  run(200.0f);
  EXPECT_FALSE(shown(ui().timeUpPanel));
  EXPECT_FALSE(shown(ui().fuelPanel));
  EXPECT_EQ(scene.clock->text, clock) << "the clock stopped with the outcome";
  vehicle().fuelTank = 0.0f;
  step();
  // The outcomes are also called directly, so the methods themselves must refuse a second outcome,
  // not just the clock and fuel code that leads to them.
  level().LevelFailed();
  level().TimeUpPanel();
  EXPECT_FALSE(shown(ui().levelFailPanel));
  EXPECT_FALSE(shown(ui().timeUpPanel));
  EXPECT_EQ(PlayerPrefsHandler::CoinsEarned(), paid);
  EXPECT_FLOAT_EQ(Time::scale(), 1.0f);
}

TEST_F(LevelControllingTest, FailedOrTimedUpLevelStopsItsClock) {
  for (const bool failed : {true, false}) {
    SCOPED_TRACE(failed);
    PlayerPrefsHandler::CoinsEarned(0);
    PlayerPrefsHandler::SelectedLevel(1);
    loadGameplay();
    step();
    if (failed) {
      level().LevelFailed();
    } else {
      level().TimeUpPanel();
    }
    const std::string clock = scene.clock->text;
    // The outcome froze the game at 0.0001. Normal speed is put back by hand so that 200 s really
    // pass and a clock still running would show.
    Time::setScale(1.0f);
    run(200.0f);
    EXPECT_EQ(scene.clock->text, clock);
    EXPECT_EQ(PlayerPrefsHandler::CoinsEarned(), failed ? 150 : 100) << "no time-up follows";
  }
}
